/*
 * Turns each spring that has a flat joint into one contour line whose colour value is the joint's
 * element count. walk() fills lines_ and records_ together, and pickLines() later words the label
 * from a record alone, without going back to the lattice. save() and restoreBlock() must keep the
 * same nesting and order.
 */
#include "plotitems/springs/PlotItemSpringFlatJoint.h"

#include "plotitems/springs/SpringItemModel.h"
#include "plotitems/springs/SpringItemText.h"

#include "cassel/SaveBlock.h"

#include "core/IFlatJoint.h"
#include "core/ILattice.h"
#include "core/ISpring.h"

namespace {
const char* const blockName = "PlotItemSpringFlatJoint";
}

// The map is applied while walk() builds the lines, so a change of map_ has to cause a rebuild;
// redrawing the old lines would keep the old coordinates.
PlotItemSpringFlatJoint::PlotItemSpringFlatJoint(QObject* parent) : SpringRecordItem(parent), lines_(nullptr, nullptr) {
    insertEntityPrivate(nullptr, &lines_);
    insertEntityPrivate(nullptr, &map_);
    // Counts are whole numbers, so a fixed interval of 1 keeps joints with 3 and 4 elements one
    // contour step apart.
    lines_.getAttContour()->setIntAuto(false);
    lines_.getAttContour()->setInterval(1.0);
    regenerateOn(lines_, true);
    regenerateOn(*lines_.getAttContour(), true);
    regenerateOn(map_);
}

PlotItemSpringFlatJoint::~PlotItemSpringFlatJoint() = default;

void PlotItemSpringFlatJoint::walk() {
    SpringItemModel m;
    if (!m.open(true)) return;
    const int64_t count = m.lattice->springCount();
    FArray<DVect3, 32> line;
    for (int64_t i = 0; i < count; ++i) {
        const morvellattice::ISpring* spring = m.lattice->spring(i);
        // Tested after each fetch and before the spring is used; a walk that ends here keeps the
        // lines gathered so far.
        if (!m.ready()) return;
        const morvellattice::IFlatJoint* joint = spring ? spring->flatJoint() : nullptr;
        if (!joint) continue;
        // The buffer is reused for each spring, so it must be emptied to hold just the two end
        // points.
        line.clear();
        line.push_back(map_.transform(m.lattice->nodePosition(spring->end1(), m.units)));
        line.push_back(map_.transform(m.lattice->nodePosition(spring->end2(), m.units)));
        const int32_t contacts = joint->elementCount();
        // Numbers start at 1, which leaves 0 to mean an empty record in pickLines(). A refused
        // line adds no record, so its number is used again: after two records, a refused third
        // leaves 3 for the next joint.
        const uint64_t number = records_.size() + 1;
        if (lines_.addObject(line, double(contacts), number) < 0) continue;
        records_.push_back({number, contacts});
    }
}

QStringList PlotItemSpringFlatJoint::pickLines(const springitems::FlatJointRecord& r) const {
    if (r.number == 0) return {};
    return {QStringLiteral("No of contacts %1").arg(r.contacts)};
}

void PlotItemSpringFlatJoint::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (records_.empty()) SpringItemText::addLine(painter, legend, QStringLiteral("No flat-joint springs to show"));
}

bool PlotItemSpringFlatJoint::getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n,
                                                 DVect3* out) {
    return objectPosition(lines_, target, point, n, out);
}

// The block is opened before the base writes, which puts the base's data inside it; restoreBlock()
// relies on that order.
void PlotItemSpringFlatJoint::save(QDataStream& stream) const {
    morvel3d::SaveBlock block(stream, 1, QLatin1String(blockName));
    PlotItem::save(stream);
}

void PlotItemSpringFlatJoint::restoreBlock(QDataStream& stream) {
    morvel3d::RestoreBlock block(stream, 1, QLatin1String(blockName));
    PlotItem::restore(stream);
    block.end();
}
