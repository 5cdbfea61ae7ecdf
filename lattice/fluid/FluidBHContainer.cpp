#include "fluid/FluidBHContainer.h"

#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <stdexcept>

namespace morvellattice {

namespace {

constexpr double hydrostaticFactor = 9.8; // on the fluid density, Pa/m per kg/m3
constexpr double kgPerCubicMetrePerPoundPerCubicFoot = 16.0184633;

} // namespace

FluidBHContainer::FluidBHContainer(double fluidDensity) : hydrostaticGradient_(fluidDensity * hydrostaticFactor) {}

FluidBHContainer::~FluidBHContainer() = default;

void FluidBHContainer::setup(const ModelData& model) {
    const ProppantSettings& proppant = model.proppant;
    const bool field = model.useFieldUnits;
    particleDensity_ =
        field ? proppant.particleDensity * kgPerCubicMetrePerPoundPerCubicFoot : proppant.particleDensity;
    packedModulus_ = proppant.packConfinedModulus * (field ? units::pascalPerPsi : units::pascalPerMegapascal);
    screenOutRatio_ = proppant.screenOutRatio;
    slurryViscosityEffect_ = proppant.slurryViscosityEffect;
}

FluidBorehole* FluidBHContainer::addBorehole(const QString& name) {
    boreholes_.push_back(std::make_unique<FluidBorehole>(name));
    return boreholes_.back().get();
}

FluidBHNode* FluidBHContainer::createNode(bool fieldUnits, const DVect3& position, bool pressureControlled,
                                          const QString& name, double pressure, double rate,
                                          const std::vector<InjectionRate>* schedule, Clust* cluster) {
    if (boreholes_.empty()) throw Exception("Borehole flow node %1 needs a borehole to belong to", name);
    const int32_t id = count_.fetch_add(1) + 1;
    auto node = std::make_unique<FluidBHNode>(id, position, pressureControlled, name, pressure, rate, schedule,
                                              fieldUnits, cluster);
    return boreholes_.back()->appendNode(std::move(node));
}

void FluidBHContainer::finishSetup() {
    nodes_.clear();
    clusterNodes_.clear();
    nameMap_.clear();
    for (const auto& borehole : boreholes_) {
        for (int i = 0; i < borehole->nodeCount(); ++i) {
            FluidBHNode* node = &borehole->node(i);
            nodes_.push_back(node);
            if (node->getKey()) clusterNodes_.push_back(node);
            nameMap_.emplace(node->name_, node);
        }
    }
}

FluidBorehole& FluidBHContainer::borehole(int index) const {
    if (index < 0 || size_t(index) >= boreholes_.size()) throw std::out_of_range("invalid vector subscript");
    return *boreholes_[size_t(index)];
}

FluidBHNode* FluidBHContainer::nodeNamed(const QString& name) const {
    const auto it = nameMap_.find(name);
    return it == nameMap_.end() ? nullptr : it->second;
}

const IFluidBorehole* FluidBHContainer::getBorehole(int index) const { return &borehole(index); }

} // namespace morvellattice
