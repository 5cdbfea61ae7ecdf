// Heat conduction through the rock: the thermal sub-step.

#include "mechanics/ThermalStep.h"

#include "mechanics/MatrixPasses.h"

#include "assembly/LatticeRunSettings.h"
#include "assembly/ModelBuildStages.h"
#include "core/LatticeMaterial.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "core/RunControl.h"
#include "core/SpringML.h"
#include "fluid/FluidJoint.h"

#include "worrin/ThreadPool.h"

#include <cassert>

namespace morvellattice {

namespace {

using namespace matrixpasses;
using SpringIterator = SpringList::Iterator;

// A mask rather than a bit number, so one test can cover the combined states of both ends.
constexpr uint64_t inRemovedCore = Node::bit(Node::InRemovedCore);

using ThermalPass = SpringPass;

// Each intact spring's temperature T for the node sums of T (MatrixPasses.h).
void springTemperatures(SpringIterator& first, SpringIterator& last, uint32_t, uint32_t, void* data) {
    ThermalPass& p = *static_cast<ThermalPass*>(data);
    // The iterators become indices because the spring array and the stored values are addressed by
    // position.
    const int64_t begin = first - p.begin, end = last - p.begin;
    SpringML* const* springs = p.springs;
    for (int64_t i = begin; i < end; ++i) {
        // Called before the skips below, so springs that supply no value are visited too.
        p.visit(i);
        if (i >= p.ownSprings) continue;
        const SpringML& s = *springs[i];
        // A broken spring gives the nodes no temperature, yet updateTemperatures still changes its
        // own from the averages at its ends.
        if (s.brokenState() != 0) continue;
        p.setValue(i, s.temperatureValue());
    }
}

// Second pass: reads the finished node sums and writes only to the springs of its own range and
// their joints. The nodes stay constant here, so no spring sees a neighbour's new temperature
// within the same sub-step.
void updateTemperatures(SpringIterator& first, SpringIterator& last, uint32_t, uint32_t, void* data) {
    const ThermalPass& p = *static_cast<const ThermalPass*>(data);
    int64_t begin = 0, end = 0;
    p.ownRange(first, last, begin, end);
    SpringML* const* springs = p.springs;
    Node* const* nodes = p.nodes;
    const LatticeMaterial* materials = p.materials;
    for (int64_t i = begin; i < end; ++i) {
        SpringML& s = *springs[i];
        const Node& a = *nodes[s.end1()];
        const Node& b = *nodes[s.end2()];
        // One end in a removed core is enough to leave the spring out.
        if ((a.state() | b.state()) & inRemovedCore) continue;
        // node materials are set by the build and checked on restore
        assert(a.material() >= 0 && a.material() < p.materialCount && b.material() >= 0 &&
               b.material() < p.materialCount);
        const LatticeMaterial& m1 = materials[a.material()];
        const LatticeMaterial& m2 = materials[b.material()];
        const double L = (a.pos() - b.pos()).mag();
        // Coincident ends would divide by zero below; the negated test also catches a NaN length.
        if (!(L > 0.0)) continue;
        const double sf = 0.5 * (a.sizeFactor() + b.sizeFactor());
        // The node holds a sum, not an average: intact springs at 20, 30 and 40 leave 90 with a
        // count of 3, which gives 30.
        const double T1 = a.temperature_ / (a.sumCount_ != 0 ? a.sumCount_ : 1);
        const double T2 = b.temperature_ / (b.sumCount_ != 0 ? b.sumCount_ : 1);

        // q = (T1 + T2 - 2 T) (lambda1 + lambda2) s^2 / L - H / dt
        double q = (T1 + T2 - 2.0 * s.temperatureValue()) * (m1.conductivityTerm + m2.conductivityTerm) * sf * sf / L;
        bool governedByFluid = false;
        if (FJoint* joint = s.getFluidElement()) {
            if (joint->hasThermal()) {
                morvel::CompactAccumulator& rockHeat = joint->editThermal().rockHeat;
                // Dividing the heat by dt makes it a rate like the conduction term; the later
                // product with dt takes out exactly the accumulated amount. The reset that follows
                // keeps it from being taken twice.
                q -= rockHeat.toDouble() / p.dt;
                rockHeat.reset();
            }
            governedByFluid = joint->governsTemperature_;
        }
        // Must stay below the joint block, so that the rock heat is also taken from joints whose
        // spring keeps its temperature.
        if (governedByFluid || s.hasFlag(Spring::FIXED_TEMPERATURE)) continue;

        // dT = q dt / ((C1 + C2) s^3 / 2)
        const double capacity = 0.5 * (m1.heatCapacityTerm + m2.heatCapacityTerm) * sf * sf * sf;
        if (!(capacity > 0.0)) continue;
        // With T1 = 30, T2 = 40, T = 25, conductivity terms adding up to 2, sf = 1 and L = 4, q is
        // 20 * 2 / 4 = 10. A dt of 0.5 and a capacity of 2 then warm the spring by 2.5.
        const double dT = q * p.dt / capacity;
        s.setTemperature(s.temperatureValue() + dT);
        s.setThermalValue(s.thermalValue() + dT);
    }
}

} // namespace

void ThermalStep::thermalStep(SpringList& springs, NodeArray& nodes, const LatticeRunSettings& settings,
                              ForcePass& buffers, RunControl& run, double dt) const {
    // Checked before any pass, because updateTemperatures divides by dt.
    requireStep(dt, "Lattice::thermalStep");
    morvel::ThreadPool* pool = morvel::ThreadPool::global_;

    ThermalPass pass;
    pass.bind(springs, nodes, settings.materials, buffers, dt);

    springs.run(&springTemperatures, &pass, true, pool);
    run.pollEvents();
    sumAtNodes(nodes, pass, 0.0, true, pool);
    run.pollEvents();
    // The sums must be exchanged before the next pass turns them into averages, and
    // springTemperatures must have finished for all springs before any temperature is overwritten.
    run.exchangeNodeSums(1);

    springs.run(&updateTemperatures, &pass, true, pool);
    run.pollEvents();
}

} // namespace morvellattice
