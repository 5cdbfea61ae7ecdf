/*
 * Decides whether a node belongs to the stage being pumped, using the schedule held by the
 * borehole's head, and converts stage names and readings for callers. Stored values stay in SI;
 * the getters convert only their results.
 */
#include "fluid/FluidBHNode.h"

#include "model/UnitFactors.h"

namespace morvellattice {

FluidBHNode::FluidBHNode(int32_t id, const DVect3& position, Clust* cluster)
    : id_(id), position_(position), cluster_(cluster) {}

bool FluidBHNode::isInCurrentStage(const FluidBHNode& head, double t) const {
    if (!head.schedule_) return true;
    if (this == &head) return false;
    const std::vector<InjectionRate>& rows = *head.schedule_;
    // With 3 rows, index 3 means the schedule is used up and no node matches.
    if (head.scheduleIndex_ < 0 || size_t(head.scheduleIndex_) >= rows.size()) return false;
    // A row with an empty stage name matches no node named through setStageNames, which drops
    // empty parts.
    return stageNames_.contains(rows[size_t(head.scheduleIndex_)].stageName, Qt::CaseSensitive) &&
           t >= rows.front().startTime;
}

QString FluidBHNode::stageNamesText() const { return stageNames_.join(QLatin1Char(',')); }

void FluidBHNode::setStageNames(const QString& text) {
    stageNames_ = text.split(QLatin1Char(','), Qt::SkipEmptyParts, Qt::CaseSensitive);
}

DVect3 FluidBHNode::getPosition(bool fieldUnits) const {
    return units::shown(position_, fieldUnits, units::feetPerMetre);
}

double FluidBHNode::getPressure(bool fieldUnits) const {
    return units::shown(clusterPressure_, fieldUnits, units::psiPerPascal);
}

double FluidBHNode::getFlowRate(bool fieldUnits) const {
    return units::shown(clusterRate_, fieldUnits, units::bblPerMinPerCubicMetrePerSecond);
}

} // namespace morvellattice
