// Time step of rock heat conduction: the shortest diffusion time over the
// springs, bounded by the fluid steps a conduction step may span.

#include "mechanics/HeatTransfer.h"

#include "assembly/LatticeRunSettings.h"
#include "assembly/LatticeStatistics.h"
#include "assembly/LatticeStores.h"
#include "assembly/ModelBuildStages.h"
#include "assembly/OwnEntities.h"
#include "core/LatticeMaterial.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/FluidJoint.h"

#include "gorsk/Exception.h"

#include <algorithm>

namespace morvellattice {

namespace {

// Uses the node's material number as an index into terms; the spring serves only the error text.
// The returned reference points into terms, so it holds only while that vector is not resized.
const LatticeMaterial& termsOf(const std::vector<LatticeMaterial>& terms, const Node& n, const SpringML& s) {
    const int32_t m = n.material();
    if (m < 0 || size_t(m) >= terms.size())
        throw Exception("Material %1 of an end node of spring %2 has no lattice material record", m, s.id_);
    return terms[size_t(m)];
}

} // namespace

// Takes a minimum, so one short or poorly conducting spring can set the step for the whole
// lattice. The result goes only to statistics.stepClocks[1].
void HeatTransfer::computeConductionTimestep(const NodeArray& nodeArray, const SpringList& springList,
                                             const LatticeRunSettings& run, LatticeStatistics& statistics,
                                             const FluidJoint* network, double fluidStepsPerConduction) const {
    // Stays in force when no fluid bound and no spring applies; the stored step is then about
    // 8.3e19.
    double tMin = 1e20;
    // A conduction step spans at most the given number of fluid steps.
    if (network) {
        const double bound = network->timeStep_ * fluidStepsPerConduction;
        // A zero bound would make the conduction step zero, so only a positive one counts.
        if (bound > 0.0) tMin = std::min(tMin, bound);
    }

    const int64_t own = ownentities::ownSpringCount(springList);
    Node* const* nodes = nodeArray.data();
    SpringML* const* springs = springList.data();
    const std::vector<LatticeMaterial>& materials = run.materials;
    for (int64_t i = 0; i < own; ++i) {
        const SpringML& s = *springs[i];
        const Node& a = *nodes[s.end1()];
        const Node& b = *nodes[s.end2()];
        const LatticeMaterial& m1 = termsOf(materials, a, s);
        const LatticeMaterial& m2 = termsOf(materials, b, s);
        const double L = (a.pos() - b.pos()).mag();
        const double sf = 0.5 * (a.sizeFactor() + b.sizeFactor());
        // t = 0.25 L ((C1 + C2) s^3 / 2) / ((lambda1 + lambda2) s^2 / 2)
        const double conductance = 0.5 * (m1.conductivityTerm + m2.conductivityTerm) * sf * sf;
        // Written as negated tests so that NaN is skipped too; zero conductance would divide by
        // zero below.
        if (!(L > 0.0) || !(conductance > 0.0)) continue;
        const double capacity = 0.5 * (m1.heatCapacityTerm + m2.heatCapacityTerm) * sf * sf * sf;
        // With L = 2, capacity 6 and conductance 3 this gives 0.25 * 2 * 6 / 3 = 1. The size
        // factor survives to the first power only.
        tMin = std::min(tMin, 0.25 * L * capacity / conductance);
    }
    // The divisor shortens the fluid bound as well: a bound of 1.2 is stored as 1.
    statistics.stepClocks[1] = tMin / 1.2;
}

// Its stage in the model build (assembly/ModelBuildStages.h).
void mechanics::computeConductionTimestep(const NodeArray& nodes, const SpringList& springs,
                                          const LatticeRunSettings& run, LatticeStatistics& statistics,
                                          Global& global) {
    // A null fluid network is passed on and simply leaves out the fluid bound.
    global.heatTransfer().computeConductionTimestep(nodes, springs, run, statistics, global.fluidNetwork(),
                                                    global.thermal().fluidStepsPerConduction);
}

} // namespace morvellattice
