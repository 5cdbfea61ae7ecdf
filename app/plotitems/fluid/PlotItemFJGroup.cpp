/*
 * Draws the joints of the network's fluid-joint groups as points, filtered by the cut planes, and
 * keeps a pick record for each point that survives. generate() clears points_ and records_ before
 * the guarded walk refills them. A point's colour index, its record number and its place in
 * records_ all come from one running count, which is what lets a pick find its text and position.
 */
#include "plotitems/fluid/PlotItemFJGroup.h"

#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/SaveBlock.h"

#include "core/Kernel.h"
#include "fluid/IFJGroup.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"

namespace {
const char* const blockName = "PlotItemFJGroup";
}

PlotItemFJGroup::PlotItemFJGroup(QObject* parent)
    : FluidRecordItem(parent, {"Fluid Nodes Group", "fjgroup", "Fluid/Fluid Node Groups"}) {
    insertEntityPrivate(nullptr, &points_);
    points_.getAttList()->setListName(QStringLiteral("Colors"));
    points_.getAttList()->getHeading()->setText(QStringLiteral("Fluid Node Groups"));
    points_.getAttList()->setSwitch(0, true);
    points_.getAttList()->setSwitch(2, true);
    regenerateOn(points_);
}

PlotItemFJGroup::~PlotItemFJGroup() = default;

void PlotItemFJGroup::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    // arg() fills the lowest-numbered marker present, so a lone %L2 works; the L groups digits by
    // locale, as in 12,345. The count is that of the last walk.
    FluidItemText::addLine(painter, legend, QStringLiteral("Fluid node Groups(%L2)").arg(quint64(records_.size())));
}

void PlotItemFJGroup::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 1, QLatin1String(blockName));
}

void PlotItemFJGroup::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 1, QLatin1String(blockName));
    block.end();
}

morvel3d::PlotItem* PlotItemFJGroup::getClone(QObject* parent) const { return new PlotItemFJGroup(parent); }

void PlotItemFJGroup::generate(morvel3d::RenderTarget* target) {
    PlotItem::generate(target);
    points_.clear();
    // Must be emptied along with points_: walk() numbers from records_.size() + 1, so leftover
    // records would shift the new numbers away from the new points.
    records_.clear();
    guardedWalk();
}

void PlotItemFJGroup::walk() {
    FluidItemModel m;
    if (!m.open()) return;
    const morvellattice::IFJointContainer* joints = m.fluidJoints();
    if (!joints) return;
    const morvel3d::CutPlaneInformation cut = getCutPlaneInformation();
    for (const morvellattice::IFJGroup* group = joints->getGroups(); group; group = group->getNext()) {
        // Checked again before each group; if the model is no longer ready, the walk ends with the
        // points gathered so far.
        if (!m.ready()) return;
        const int n = group->getNumberFJoints();
        for (int i = 0; i < n; ++i) {
            const morvellattice::IFJoint* joint = group->getFJoint(i);
            if (!joint) continue;
            const DVect3 p = joint->getPosition(m.units);
            // A point the cut removes gets no record: records and points stay in step.
            const uint64_t number = records_.size() + 1;
            // If the first joint is kept, the second cut away and the third kept, the numbers are
            // 1 and 2, with no gap. A joint listed in two groups gets a point in each, as nothing
            // here filters duplicates.
            if (!points_.addPoint(cut, p, int(number))) continue;
            records_.push_back({number, {float(p.x()), float(p.y()), float(p.z())}});
        }
    }
}

QStringList PlotItemFJGroup::pickLines(qint64 number) const {
    const GroupNodeRecord* r = record(number);
    if (!r || r->number == 0) return {};
    // The first arg() fills %1; the three-string overload then fills %2 to %4 in one pass.
    return {QStringLiteral("Node Index = %1, %2 %3 %4")
                .arg(r->number)
                .arg(FluidItemText::exp3(r->position[0]), FluidItemText::exp3(r->position[1]),
                     FluidItemText::exp3(r->position[2]))};
}

bool PlotItemFJGroup::getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned index, DVect3* out) {
    return vertexAt(points_, index, out);
}
