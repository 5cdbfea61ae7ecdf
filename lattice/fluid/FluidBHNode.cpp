#include "fluid/FluidBHNode.h"

#include "model/UnitFactors.h"

namespace morvellattice {

FluidBHNode::FluidBHNode(int32_t id, const DVect3& position, bool pressureControlled, const QString& name,
                         double pressure, double rate, const std::vector<InjectionRate>* schedule,
                         bool scheduleInFieldUnits, Clust* cluster)
    : id_(id), position_(position), rateControlled_(!pressureControlled), name_(name), pressure_(pressure),
      fixedRate_(rate), cluster_(cluster), scheduleInFieldUnits_(scheduleInFieldUnits) {
    if (schedule && !schedule->empty()) schedule_ = std::make_unique<std::vector<InjectionRate>>(*schedule);
}

DVect3 FluidBHNode::getPosition(bool fieldUnits) const {
    return fieldUnits ? position_ * units::feetPerMetre : position_;
}

double FluidBHNode::getPressure(bool fieldUnits) const {
    return fieldUnits ? clusterPressure_ * units::psiPerPascal : clusterPressure_;
}

double FluidBHNode::getFlowRate(bool fieldUnits) const {
    return fieldUnits ? clusterRate_ * units::bblPerMinPerCubicMetrePerSecond : clusterRate_;
}

} // namespace morvellattice
