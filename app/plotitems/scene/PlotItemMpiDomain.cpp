/*
 * Draws a wire frame of the boxes into which a run would split the model, using the model
 * description and three counts. A regeneration asks the decomposition for its boxes, collects the
 * face coordinates along each axis and draws straight lines through the whole frame. A single
 * record marks that a frame was drawn; the caption and the surface position depend on it. The
 * counts stay within their range because the setters and the restore apply the same check.
 */
#include "PlotItemMpiDomain.h"

#include "SceneItemAccess.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"
#include "plotitems/attributes/BlockRestore.h"

#include "core/Kernel.h"
#include "decomposition/ProcessBoxes.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <vector>

using namespace morvel3d;

namespace {

const char* const blockName = "PlotItemMpiDomain";

// Shared by the setters and the restore, so a block that passes the check cannot then be ignored
// by a setter.
bool inRange(int count) { return count >= 1 && count <= PlotItemMpiDomain::maxCount; }

} // namespace

PlotItemMpiDomain::PlotItemMpiDomain(QObject* parent) : PlotItem(parent, 0) {
    insertEntityPrivate(nullptr, &lines_);
    AttList* list = lines_.getAttList();
    list->setSwitch(0, true);
    list->setSwitch(1, false);
    list->setSwitch(2, true);
    // Attribute changes rebuild the lines as well, because generate reads the label's switch and
    // draws nothing when it is off.
    const auto regenerate = [this] { regenerateRequired(true); };
    connect(&lines_, &Entity::renderRequired, this, regenerate);
    connect(&lines_, &Entity::changed, this, regenerate);
    connect(list, &Entity::changed, this, regenerate);
    if (morvellattice::Kernel* kernel = morvellattice::Kernel::me_) {
        connect(kernel, &morvellattice::Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
        // the preview shows the description: its changes count too
        connect(kernel, &morvellattice::Kernel::updateSketch, this, [this] { regenerateRequired(true); });
    }
}

PlotItemMpiDomain::~PlotItemMpiDomain() = default;

// The stored count is one of the three members, passed by reference. An unchanged or out-of-range
// count returns without a regeneration.
void PlotItemMpiDomain::setCount(int& stored, int count) {
    if (count == stored || !inRange(count)) return;
    stored = count;
    regenerateRequired(true);
}

void PlotItemMpiDomain::setDomainX(const int& count) { setCount(x_, count); }
void PlotItemMpiDomain::setDomainY(const int& count) { setCount(y_, count); }
void PlotItemMpiDomain::setDomainZ(const int& count) { setCount(z_, count); }

void PlotItemMpiDomain::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemMpiDomain*>(other);
    if (!o) return;
    // Copied without a check, since the source's counts have already passed the same range test or
    // are the defaults.
    x_ = o->x_;
    y_ = o->y_;
    z_ = o->z_;
}

void PlotItemMpiDomain::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    // The record exists only after a complete regeneration, so no split is captioned when the
    // label is off or the model has no usable size.
    if (!legend || records_.empty()) return;
    legend->add(painter, QStringLiteral("%1x%2x%3").arg(x_).arg(y_).arg(z_), 2, true);
}

AWList PlotItemMpiDomain::addControls(QWidget* parent) {
    AWList list = PlotItem::addControls(parent);
    struct Row {
        const char* caption;
        int count;
        const char* slot;
        const char* signal;
    };
    const Row rows[] = {{"X", x_, SLOT(setDomainX(const int&)), SIGNAL(domainXChanged(const int&))},
                        {"Y", y_, SLOT(setDomainY(const int&)), SIGNAL(domainYChanged(const int&))},
                        {"Z", z_, SLOT(setDomainZ(const int&)), SIGNAL(domainZChanged(const int&))}};
    for (const Row& r : rows) {
        AttributeWidget* w = AttributeWidget::addRow(QLatin1String(r.caption), parent);
        // The limits match the setters' range, so the control offers no value that would be
        // ignored.
        w->addIntTool(r.count, 1, maxCount);
        w->addStretchTool(1);
        w->intConnect(this, r.slot, r.signal);
        list.append(w);
    }
    return list;
}

void PlotItemMpiDomain::save(QDataStream& stream) const {
    // The block opens before the base writes, so the base's data lies inside it; restore has to
    // open and read in the same order.
    SaveBlock block(stream, 0, QLatin1String(blockName));
    PlotItem::save(stream);
    stream << qint32(x_) << qint32(y_) << qint32(z_);
}

void PlotItemMpiDomain::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        RestoreBlock block(stream, 0, QLatin1String(blockName));
        PlotItem::restore(stream);
        qint32 x = 0, y = 0, z = 0;
        stream >> x >> y >> z;
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
        // All three counts are tested before the first is set, so 10 x 5 x 0 is refused without
        // changing X or Y.
        if (!inRange(x) || !inRange(y) || !inRange(z))
            throw Exception("The plot block %1 holds the process boxes %2 x %3 x %4: each count runs from 1 to %5",
                            blockName, x, y, z, maxCount);
        setDomainX(x);
        setDomainY(y);
        setDomainZ(z);
    });
}

void PlotItemMpiDomain::generate(RenderTarget* target) {
    lines_.clear();
    records_.clear();
    PlotItem::generate(target);
    const morvellattice::ModelData* model = sceneitems::description();
    if (!model) return;
    const int label = lines_.getAttList()->findOrCreateLabel(QStringLiteral("Domain Decomposition"), true);
    if (!lines_.getAttList()->getBool(label)) return;
    // The run's boxes: the description's extents in metres, the model box
    // and the split as the decomposition makes them.
    const morvellattice::ModelInSI::Frame frame = morvellattice::ModelInSI::Frame::of(*model);
    // Written as a negated comparison so that a NaN extent is rejected along with zero and
    // negative ones.
    if (!(frame.length > 0.0) || !(frame.width > 0.0) || !(frame.height > 0.0)) return;
    const morvelxd::ProcessBoxes boxes({x_, y_, z_},
                                       morvelxd::ProcessBoxes::modelBoxBegin(frame.length, frame.width, frame.height),
                                       morvelxd::ProcessBoxes::modelBoxEnd(frame.width));
    const double unit = model->useFieldUnits ? morvellattice::units::feetPerMetre : 1.0;
    // The box faces along each axis: the lower bound of every box of a row,
    // then the last one's upper bound.
    std::vector<double> xs, ys, zs;
    // Ranks run fastest along x, then y, then z, so box (i, j, k) has rank i + X * (j + Y * k).
    // The first row along x is ranks 0 to X - 1.
    for (int i = 0; i < x_; ++i)
        xs.push_back(boxes.rankCellBox(i).x0 * unit);
    // A row of n boxes has n + 1 faces, so the last upper bound is added separately. The default
    // 10 x 1 x 2 gives 11 x values, 2 y values and 3 z values.
    xs.push_back(boxes.rankCellBox(x_ - 1).x1 * unit);
    for (int j = 0; j < y_; ++j)
        ys.push_back(boxes.rankCellBox(x_ * j).y0 * unit);
    ys.push_back(boxes.rankCellBox(x_ * (y_ - 1)).y1 * unit);
    // One layer holds X * Y ranks, so with the default counts the second layer starts at rank 10.
    for (int k = 0; k < z_; ++k)
        zs.push_back(boxes.rankCellBox(x_ * y_ * k).z0 * unit);
    zs.push_back(boxes.rankCellBox(x_ * y_ * (z_ - 1)).z1 * unit);
    const auto line = [&](const DVect3& a, const DVect3& b) { lines_.addObject(QVector<DVect3>{a, b}, label, 1); };
    // Each line spans the whole frame, so edges shared by neighbouring boxes are drawn once. The
    // default split needs 2 * 3 + 11 * 3 + 11 * 2 = 61 lines instead of 12 edges for each of 20
    // boxes.
    for (double y : ys)
        for (double z : zs)
            line(DVect3(xs.front(), y, z), DVect3(xs.back(), y, z));
    for (double x : xs)
        for (double z : zs)
            line(DVect3(x, ys.front(), z), DVect3(x, ys.back(), z));
    for (double x : xs)
        for (double y : ys)
            line(DVect3(x, y, zs.front()), DVect3(x, y, zs.back()));
    // One record stands for the whole frame, whatever the number of lines, and is added only once
    // they are all in place.
    records_.push_back(1);
}

QStringList PlotItemMpiDomain::processMouseOver(RenderTarget* target, const QPoint& point) {
    return PlotItem::processMouseOver(target, point);
}

bool PlotItemMpiDomain::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    // The index is compared with the records, not the vertices: only 0 succeeds, and only after a
    // frame was drawn. It gives the first vertex of the first line.
    if (n >= records_.size()) return false;
    if (out) *out = lines_.getVertex(int(n));
    return true;
}
