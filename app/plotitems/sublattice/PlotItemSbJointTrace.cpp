/*
 * Puts a point at the mapped middle of each jointed spring and keeps a record for each point at
 * the same index. generate() empties both stores, runs the base and then walk(), which fills them
 * in step. processMouseOver() and getSurfacePosition() depend on that pairing, since a record
 * index also serves as a point object index. A change of colour mode or coordinate map, or the
 * kernel's updatePlot signal, does not edit the points in place but asks for a new generate.
 */
#include "plotitems/sublattice/PlotItemSbJointTrace.h"

#include "plotitems/attributes/BlockRestore.h"
#include "plotitems/sublattice/SbItemModel.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "sublattice/IZoneSB.h"

#include "core/INode.h"
#include "core/ISpring.h"
#include "core/Kernel.h"

#include "gorsk/Format.h"

#include <QDataStream>
#include <QHash>

using namespace morvel3d;

namespace {
const QString blockName = QStringLiteral("PlotItemSbJointTrace");
} // namespace

PlotItemSbJointTrace::PlotItemSbJointTrace(QObject* parent) : SbPlotItem(parent, false), points_(3, nullptr, nullptr) {
    insertEntityPrivate(nullptr, &points_);
    insertEntityPrivate(nullptr, &map_);
    AttList* list = points_.getAttList();
    list->setListName(QStringLiteral("Colors"));
    list->getHeading()->setText(QStringLiteral("SB-Joint Trace"));
    for (int i = 0; i < 3; ++i)
        list->setSwitch(i, true);
    list->setIndexMode(true);
    connect(&points_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    if (morvellattice::Kernel::me_)
        connect(morvellattice::Kernel::me_, &morvellattice::Kernel::updatePlot, this,
                [this](int) { regenerateRequired(true); });
    // The points are stored already transformed, so a changed map needs a new walk and not just a
    // redraw.
    connect(&map_, &AttMap::mapChanged, this, [this](int) { regenerateRequired(true); });
}

PlotItemSbJointTrace::~PlotItemSbJointTrace() = default;

void PlotItemSbJointTrace::setUsesColor(bool on) {
    if (on == usesColor_) return;
    usesColor_ = on;
    regenerateRequired(true);
}

void PlotItemSbJointTrace::copy(const Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemSbJointTrace*>(other)) setUsesColor(o->usesColor_);
}

AWList PlotItemSbJointTrace::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* color = AttributeWidget::addRow(QStringLiteral("Use color"), parent);
    color->addBoolTool(usesColor_);
    color->addStretchTool(1);
    color->boolConnect(this, SLOT(setUsesColor(bool)), SIGNAL(usesColorChanged(bool)));
    list.append(color);
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemSbJointTrace::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 0, blockName);
    stream << usesColor_;
}

void PlotItemSbJointTrace::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 0, blockName);
        // The value goes into a local and reaches the member after checkStream() and end() have
        // passed, so a refused block cannot leave it half applied. The setter then asks for a
        // regenerate if the value differs.
        bool color = usesColor_;
        stream >> color;
        blockrestore::checkStream(stream, blockName);
        block.end();
        setUsesColor(color);
    });
}

void PlotItemSbJointTrace::clear() {
    PlotItem::clear();
    records_.clear();
}

void PlotItemSbJointTrace::generate(RenderTarget* target) {
    points_.clear();
    records_.clear();
    PlotItem::generate(target);
    try {
        walk();
    } catch (...) {
        // With no records left, getSurfacePosition() refuses every index, so nothing is looked up
        // in a partly built set of points.
        records_.clear();
        throw;
    }
}

void PlotItemSbJointTrace::walk() {
    SbItemModel m;
    if (!m.open()) return;
    AttList* list = points_.getAttList();
    int32_t sequence = 1;
    QHash<int64_t, int> labels; // joint number to label
    const int32_t zones = m.zoneCount();
    for (int32_t i = 0; i < zones; ++i) {
        if (!m.ready()) return;
        const morvellattice::IZoneSB* zone = m.zone(i);
        if (!zone) continue;
        for (const morvellattice::ISpring* s : zone->springs()) {
            if (!s || !s->hasJointProp()) continue;
            const morvellattice::INode *a = nullptr, *b = nullptr;
            if (!m.ends(*zone, *s, &a, &b)) continue;
            // Without colour every spring counts as number 1 and shares one label. With it, joint
            // number 4 gives 5 and the label "Joint Set 5". The cast comes first so that the
            // addition is done in 64 bits.
            const int64_t number = usesColor_ ? int64_t(s->jointNumber()) + 1 : 1;
            auto known = labels.constFind(number);
            // The text is formatted and looked up once per number in a walk; later springs with
            // that number take the label from the hash.
            if (known == labels.constEnd())
                known = labels.insert(number, list->findOrCreateLabel(qformatPercent("Joint Set %1", number), true));
            const int label = known.value();
            // The middle is taken before the map is applied, so the point is the image of the
            // spring's middle.
            const DVect3 point = map_.transform((a->position(m.units) + b->position(m.units)) * 0.5);
            points_.addPoint(point, label);
            // Must follow each addPoint() without a skip in between, or record n would no longer
            // describe object n.
            records_.push_back({sequence++, label});
        }
    }
}

QStringList PlotItemSbJointTrace::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = sbPickedRecord(*this, target, point, records_.size());
    if (n < 0) return lines;
    const SbTraceRecord& r = records_[size_t(n)];
    // walk() numbers records from 1, so 0 means not numbered. The text shows the label index plus
    // one: label 0 reads "Joint 1".
    if (r.sequence != 0) lines << qformatPercent("Joint %1", r.label + 1);
    return lines;
}

bool PlotItemSbJointTrace::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    // A null out is allowed and makes the call a plain test of whether record n exists.
    if (out) *out = points_.getVertex(points_.getObject(int(n)).first);
    return true;
}
