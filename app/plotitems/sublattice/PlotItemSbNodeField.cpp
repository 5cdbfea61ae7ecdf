/*
 * Draws sub-lattice nodes as arrows and answers mouse-over from a parallel list of records. A
 * changed setting, a render request from the vector entity or the kernel's updatePlot asks for a
 * regeneration; generate then empties arrows and records, and walk fills both from the model.
 * Record n belongs to arrow n, and both the mouse-over text and getSurfacePosition depend on that
 * pairing. The controls work through setters that ignore an unchanged value, and restore calls the
 * same setters once its block has been read and checked.
 */
#include "plotitems/sublattice/PlotItemSbNodeField.h"

#include "plotitems/attributes/BlockRestore.h"
#include "plotitems/sublattice/SbItemModel.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

#include "gorsk/Format.h"

#include <QDataStream>

#include <cmath>
#include <limits>

using namespace morvel3d;

namespace {
constexpr double largest = std::numeric_limits<double>::max();
// NaN on either side counts as a change, so a setter given NaN stores it and asks for a redraw
// even if NaN is already held.
bool differs(double a, double b) { return a != b || std::isnan(a) || std::isnan(b); }
} // namespace

// Whatever is not Velocity gets the displacement row. The second text names the block in save and
// restore, so it belongs to the stored format, unlike the texts that are just shown.
PlotItemSbNodeField::Texts PlotItemSbNodeField::texts(Kind kind) {
    if (kind == Velocity)
        return {QStringLiteral("SB-Velocity Field"), QStringLiteral("PlotItemSbVelocityField"),
                QStringLiteral("Velocity"), QStringLiteral("Vel. mag. threshold ")};
    return {QStringLiteral("SB-Displacement Field"), QStringLiteral("PlotItemSbDisplacementField"),
            QStringLiteral("Displacement"), QStringLiteral("Disp. mag. threshold ")};
}

PlotItemSbNodeField::PlotItemSbNodeField(QObject* parent, Kind kind)
    : SbPlotItem(parent, true), kind_(kind), vectors_(nullptr, nullptr, nullptr) {
    insertEntityPrivate(nullptr, &vectors_);
    vectors_.setColorByMagnitude(true);
    vectors_.setArrowHead(false);
    vectors_.setArrowQuality(8);
    const Texts t = texts(kind);
    AttList* list = vectors_.getAttList();
    list->setListName(t.label);
    list->getHeading()->setText(t.label);
    list->addLabel(t.label, QColor(), true);
    for (int i = 0; i < 3; ++i)
        list->setSwitch(i, true);
    connect(&vectors_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    if (morvellattice::Kernel::me_)
        connect(morvellattice::Kernel::me_, &morvellattice::Kernel::updatePlot, this,
                [this](int) { regenerateRequired(true); });
}

PlotItemSbNodeField::~PlotItemSbNodeField() = default;

void PlotItemSbNodeField::setThreshold(const double& threshold) {
    if (!differs(threshold, threshold_)) return;
    threshold_ = threshold;
    regenerateRequired(true);
}

void PlotItemSbNodeField::setDispType(int type) {
    if (type == dispType_) return;
    dispType_ = type;
    emit dispTypeChanged(type);
    regenerateRequired(true);
}

void PlotItemSbNodeField::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemSbNodeField*>(other);
    // Both kinds share this class, so the cast alone would let a velocity threshold land in a
    // displacement item. The base's part has been copied by then.
    if (!o || o->kind_ != kind_) return;
    threshold_ = o->threshold_;
    if (kind_ == Displacement) setDispType(o->dispType_);
}

void PlotItemSbNodeField::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    const morvellattice::ModelData* model = SbItemModel::description();
    if (!legend || !model) return;
    const bool field = model->useFieldUnits;
    QString line;
    if (kind_ == Velocity)
        line = field ? QStringLiteral(" (ft/s)") : QStringLiteral(" (m/s)");
    else
        line = (dispType_ == 1 ? QStringLiteral(" Total") : QStringLiteral(" Relative")) +
               (field ? QStringLiteral(" (in)") : QStringLiteral(" (m)"));
    legend->add(painter, line, 2, true);
}

AWList PlotItemSbNodeField::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* threshold = AttributeWidget::addRow(texts(kind_).threshold, parent);
    threshold->addDoubleTool(threshold_, -largest, largest);
    threshold->addStretchTool(1);
    // SLOT and SIGNAL turn the signatures into text matched at run time, so a renamed slot still
    // compiles and has to be changed here by hand.
    threshold->doubleConnect(this, SLOT(setThreshold(const double&)), SIGNAL(thresholdChanged(const double&)));
    list.append(threshold);
    if (kind_ == Displacement) {
        AttributeWidget* type = AttributeWidget::addRow(
            QStringLiteral("Displacement Type"), QStringLiteral("Specifies\\indicates total or relative"), parent);
        type->addListTool({QStringLiteral("relative"), QStringLiteral("total")}, dispType_);
        type->addStretchTool(1);
        type->listConnect(this, SLOT(setDispType(int)), SIGNAL(dispTypeChanged(int)));
        list.append(type);
    }
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemSbNodeField::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 0, texts(kind_).block);
    vectors_.save(stream);
    stream << threshold_;
    if (kind_ == Displacement) stream << qint32(dispType_);
}

void PlotItemSbNodeField::restore(QDataStream& stream) {
    const QString name = texts(kind_).block;
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 0, name);
        vectors_.restore(stream);
        // The values wait in locals until checkStream and block.end have passed, so a refusal
        // there leaves threshold_ and dispType_ untouched. For a velocity item no type is read,
        // and setDispType sees an unchanged value.
        double threshold = threshold_;
        qint32 type = dispType_;
        stream >> threshold;
        if (kind_ == Displacement) stream >> type;
        blockrestore::checkStream(stream, name);
        block.end();
        setThreshold(blockrestore::limitOrUnset(threshold, threshold_));
        setDispType(type);
    });
}

void PlotItemSbNodeField::clear() {
    PlotItem::clear();
    records_.clear();
}

void PlotItemSbNodeField::generate(RenderTarget* target) {
    records_.clear();
    vectors_.clear();
    PlotItem::generate(target);
    try {
        walk();
    } catch (...) {
        // The walk may have stopped between nodes. With no records left, getSurfacePosition
        // answers false for any index, and the exception still reaches the caller.
        records_.clear();
        throw;
    }
}

void PlotItemSbNodeField::walk() {
    if (!vectors_.getAttList()->getBool(0)) return;
    const CutPlaneInformation& cut = getCutPlaneInformation();
    SbItemModel m;
    if (!m.openModel()) return;
    const morvellattice::ILattice* sub = m.global->getSubLattice();
    if (!sub) return;
    const int64_t n = sub->nodeCount();
    for (int64_t i = 0; i < n; ++i) {
        // Asked again before each node; a false ends the walk early and keeps the arrows and
        // records made so far, which still match.
        if (!m.ready()) return;
        const morvellattice::INode* node = sub->node(i);
        if (!node || node->isInRemovedCore() || node->isExcavated()) continue;
        const DVect3 v = kind_ == Velocity ? node->velocity(m.units)
                         : dispType_ == 0  ? node->displacement(m.units)
                                           : node->totalDisplacement(m.units);
        // The threshold is an upper bound: at 0.5 a vector of length 0.5 is drawn and one of 0.6
        // is not. A negative threshold drops even zero-length vectors.
        if (v.mag() > threshold_) continue;
        // A refused vector must not leave a record, or later indices would shift. If nodes 0 and 2
        // are accepted and node 1 is refused, records_[1] and arrow 1 both stand for node 2, shown
        // as ID 3.
        if (!vectors_.addVector(cut, node->position(m.units), v, 0, false)) continue;
        records_.push_back({uint64_t(i) + 1, float(v.x()), float(v.y()), float(v.z())});
    }
}

QStringList PlotItemSbNodeField::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = sbPickedRecord(*this, target, point, records_.size());
    if (n < 0) return lines;
    const SbVectorRecord& r = records_[size_t(n)];
    if (r.node == 0) return lines;
    const float length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    lines << QStringLiteral("Node ID %1 %2 %3").arg(r.node).arg(texts(kind_).word).arg(double(length), 0, 'e', 3);
    return lines;
}

bool PlotItemSbNodeField::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    // A null out just asks whether record n exists; on a false return out is left unwritten.
    if (out) *out = vectors_.getPosition(int(n));
    return true;
}
