/*
 * Builds the flow boreholes of the wells and hands them out by creation order. A borehole's
 * friction is computed once, in createBorehole, from the bound model's current fluid, so the model
 * has to be bound before. Creation order is also what lets assignWellIndices match boreholes to
 * wells again.
 */
#include "fluid/FluidBHContainer.h"

#include "assembly/Global.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidTable.h"
#include "model/ModelData.h"

#include <cmath>
#include <stdexcept>

namespace morvellattice {

namespace {

constexpr double gradientFactor = 9.8; // on the fluid density: Pa/m per kg/m3
constexpr double wellPi = 3.14159265;  // the friction law's own value

} // namespace

FluidBHContainer::FluidBHContainer(double fluidDensity) : fluidPressureGradient_(fluidDensity * gradientFactor) {}

FluidBHContainer::~FluidBHContainer() = default;

double FluidBHContainer::frictionCoefficient(const FluidRecord& fluid, double a) {
    if (a == 0.0) return 0.0;
    const double n = fluid.behaviorIndex;
    // Newtonian: 8 mu / (pi a^4); power law: 2 K ((3n + 1) / (pi n a^3))^n / a.
    if (n == 1.0) return fluid.viscosity * 8.0 / wellPi / (a * a * a) / a;
    // At n = 1 this becomes 8 K / (pi a^4), so both branches agree when K equals the viscosity.
    return 2.0 * fluid.consistencyIndex * std::pow((3.0 * n + 1.0) / (wellPi * n * a * a * a), n) / a;
}

FluidBorehole* FluidBHContainer::createBorehole(double radius, bool applyProppantIntoClusters, const QString& name,
                                                int32_t wellIndex) {
    const FluidJoint* network = model_ ? model_->fluidNetwork() : nullptr;
    const double c = network ? frictionCoefficient(network->fluidTable_.current(), radius) : 0.0;
    boreholes_.push_back(std::make_unique<FluidBorehole>(this, c, radius, applyProppantIntoClusters, name));
    boreholes_.back()->wellIndex_ = wellIndex;
    // The pointer stays valid as the list grows, since the list moves only the owning pointers.
    return boreholes_.back().get();
}

bool FluidBHContainer::buildsFlowBorehole(const HfBorehole& well) {
    return well.radius != 0.0 && (well.pipingRate != 0.0 || well.injectionRate != 0.0 || !well.injectionRates.empty());
}

void FluidBHContainer::assignWellIndices(const ModelData& model) {
    size_t next = 0;
    // If wells 0 and 2 of three pass the test, boreholes 0 and 1 get the indices 0 and 2.
    for (size_t w = 0; w < model.boreholes.size() && next < boreholes_.size(); ++w)
        if (buildsFlowBorehole(model.boreholes[w])) boreholes_[next++]->wellIndex_ = int32_t(w);
}

FluidBorehole& FluidBHContainer::borehole(int index) const {
    if (index < 0 || size_t(index) >= boreholes_.size()) throw std::out_of_range("invalid vector subscript");
    return *boreholes_[size_t(index)];
}

} // namespace morvellattice
