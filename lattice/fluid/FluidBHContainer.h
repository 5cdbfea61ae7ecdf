#pragma once
// The borehole flow network: one FluidBorehole per injecting well, in the
// order of the model's boreholes, and the proppant settings of the well
// fluid. Owned by Global, read through IFBoreholeContainer.
//
// Construction takes the density (kg/m3) of the fluid network's current
// fluid: hydrostatic gradient = density x 9.8 (Pa/m); particle density
// 1500 kg/m3, packed proppant modulus 1e10 Pa, screen-out ratio 1.0, no
// boreholes, node count 0, empty node lists, conductivity table and name
// map.
//
// Built, read and destroyed on the thread that drives the model; only the
// node id counter is atomic.

#include "fluid/IFBoreholeContainer.h"

#include "gorsk/Vector.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace morvellattice {

class Clust;
class FluidBHNode;
class FluidBorehole;
class ModelData;
struct InjectionRate;

class FluidBHContainer final : public IFBoreholeContainer {
public:
    // Per key, its pairs of values.
    using ConductivityTable = std::vector<std::pair<QString, std::vector<std::pair<double, double>>>>;

    explicit FluidBHContainer(double fluidDensity);
    ~FluidBHContainer();
    FluidBHContainer(const FluidBHContainer&) = delete;
    FluidBHContainer& operator=(const FluidBHContainer&) = delete;

    // Copies the model's proppant settings into SI: particle density
    // (x 16.0184633 from lb/ft3 in field units), packed modulus (x 6894.757
    // from psi in field units, else x 1e6 from MPa), screen-out ratio and
    // the slurry viscosity effect.
    void setup(const ModelData& model);
    // Appends an empty flow borehole.
    FluidBorehole* addBorehole(const QString& name);
    // A new node at position (m) with the next id (1, 2, ... over the whole
    // container), appended to the last borehole added; see FluidBHNode for
    // the values. Exception when there is no borehole yet.
    FluidBHNode* createNode(bool fieldUnits, const DVect3& position, bool pressureControlled, const QString& name,
                            double pressure, double rate, const std::vector<InjectionRate>* schedule, Clust* cluster);
    // Closing step after the last borehole: indexes every node (the node
    // list in borehole and chain order, the list of nodes bound to a
    // cluster, and the name map, where the first node of a name wins).
    void finishSetup();

    // std::out_of_range ("invalid vector subscript") outside [0, count).
    FluidBorehole& borehole(int index) const;
    // The indexed node of that name; null for none.
    FluidBHNode* nodeNamed(const QString& name) const;

    // IFBoreholeContainer
    int getNumberBoreholes() const override { return int(boreholes_.size()); }
    const IFluidBorehole* getBorehole(int index) const override;

    std::vector<std::unique_ptr<FluidBorehole>> boreholes_;
    double hydrostaticGradient_;      // Pa/m
    double particleDensity_ = 1500.0; // kg/m3
    double packedModulus_ = 1e10;     // Pa
    double screenOutRatio_ = 1.0;
    std::atomic<int32_t> count_{0}; // last node id given
    std::vector<FluidBHNode*> nodes_;
    std::vector<FluidBHNode*> clusterNodes_;
    ConductivityTable conductivityTable_;
    std::map<QString, FluidBHNode*> nameMap_;
    int32_t slurryViscosityEffect_ = 0;
};

} // namespace morvellattice
