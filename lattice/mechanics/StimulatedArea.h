#pragma once
// Fracture-area sums of the stimulated-area and microcrack-area histories.
// Every spring adds its area once, at the first sampled force pass after it
// broke or its joint slipped, to the layer of its first end node.
//
//   A_s = pi (D / 2)^2, D = resolution x mean size factor of the end nodes
//   (sub-lattice resolution for a sub-lattice spring)
//   stimulated area: jointed spring A_s x the joint's area factor, broken
//   spring without joint 0.25 A_s, otherwise 0
//   layer: 0 unless end node 1 has state bit 29; with it 1 for a region
//   number up to 1000000, else region number - 999999
//
// Lattice sums (Lattice::Statistics, grown to the layer on demand):
//   layerSums[0] broken springs, fluid joint active (attached to a cluster)
//   layerSums[1] broken springs, fluid joint conductive
//   layerSums[2] slipped joints, fluid joint active
//   layerSums[3] slipped joints, fluid joint conductive
//   clusterAreas[0] per cluster: broken-spring microcrack area
//   clusterAreas[1] per cluster: jointed-spring microcrack area
//   (the microcrack areas, the fracture-area histories: the share of the
//   crack's plane each spring stands for, FJoint::crackPlaneShare, or the
//   stimulated area's A_s part for a sub-lattice spring)
//   stimulatedVolume: (4/3) pi (D / 2)^3 once per end node (node state
//   bit 23), for slipped joints
// "Conductive": threshold <= conductivity of the fluid joint at its
// aperture (capped at the history aperture cap when that cap is in use).
//
// Once-only marks in the spring flag word: bits 1, 2 (slipped, active /
// conductive), 3, 4 (broken, active / conductive), 9, 10 (broken / jointed
// microcrack area); bit 5 is the joint-slipped flag of the joint law.
//
// The force workers only list the springs they meet on a sampled step
// (StimulatedAreaLists); the sums take them after the pass, on one thread, in
// spring-id order, so which spring counts a shared node's volume is the same
// at any thread count. A call's terms are kept exactly (core/FixedSum.h)
// and each sum takes their total rounded once; on a sampled step of a split
// run the terms of every process (a collective reduction), so that every
// process holds the whole model's sums, the same bits as one process. A slipped
// or broken spring without fluid joint while the stimulated area is tracked
// throws Exception ("Lattice::accumulateStimulatedAreaForces - Fluid Joint
// is null! (1)" or "(2)"), which the pass hands to its caller.

#include "fluid/JointConductivityTerms.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class Clust;
class Global;
class Lattice;
class ModelData;
class NodeArray;
class SpringData;
class SpringList;
class SpringML;
struct LatticeStatistics;

// The records the sums read and write: the lattice's statistics (where the
// sums live), its nodes and its clusters.
struct StimulatedAreaRecords {
    LatticeStatistics& statistics;
    NodeArray& nodes;
    const std::vector<Clust*>& clusters;

    static StimulatedAreaRecords of(Lattice& lattice);
};

// Springs a force pass met on a sampled step, one list per worker.
using StimulatedAreaLists = std::vector<std::vector<SpringML*>>;

struct StimulatedAreaSettings {
    bool trackStimulatedArea = false;   // a stimulated-area history is defined
    bool trackMicrocrackArea = false;   // a microcrack-area history is defined
    double conductivityThreshold = 0.0; // m3
    bool useApertureCap = false;
    double apertureCap = 0.0;            // m
    double resolution = 0.0;             // m
    double subLatticeResolution = 0.0;   // m
    JointConductivityTerms conductivity; // a joint's conductivity against the threshold
};

class StimulatedArea {
public:
    // Flag-word marks.
    static constexpr uint32_t slippedActive = 0x2;     // bit 1
    static constexpr uint32_t slippedConductive = 0x4; // bit 2
    static constexpr uint32_t brokenActive = 0x8;      // bit 3
    static constexpr uint32_t brokenConductive = 0x10; // bit 4
    static constexpr uint32_t jointSlipped = 0x20;     // bit 5
    static constexpr uint32_t brokenCounted = 0x200;   // bit 9
    static constexpr uint32_t jointedCounted = 0x400;  // bit 10
    static constexpr int volumeCountedBit = 23;        // node state bit
    static constexpr int layerBit = 29;                // node state bit

    // The model's switches and values for a force pass.
    static StimulatedAreaSettings currentSettings(const Global& model);
    // The first step of a run (stepCount 0 or 1) and every multiple of a
    // positive sampling interval.
    static bool isSampledStep(uint32_t stepCount, int32_t samplingInterval) {
        return stepCount <= 1 || (samplingInterval > 0 && stepCount % uint32_t(samplingInterval) == 0);
    }
    // Whether a spring can add to a sum, now or after a break later in the
    // step: broken, slipped or jointed, and not a broken one whose tracked
    // sums have all counted it already (microcrack area; active and
    // conductive, not slipped, for the stimulated area).
    static bool mayAdd(const StimulatedAreaSettings& settings, const SpringML& spring);
    // The listed springs' sums in spring-id order, each spring once; the
    // lists are emptied, the first one's room holding them all. On a
    // sampled step with a tracked sum a split run adds every process's
    // terms: collective then.
    static void addInSpringOrder(const StimulatedAreaRecords& records, const StimulatedAreaSettings& settings,
                                 StimulatedAreaLists& springs, bool sampled = true);

    // The sums live in the lattice's Statistics, which the state file and
    // the histories read.
    // Lattice::initStimulatedArea: model initialisation: the four layer sums
    // sized to seam count + 1 (kept values stay) when the stimulated area is
    // tracked; with the microcrack area tracked every cluster gets zeroed
    // layer vectors in both cluster maps and every spring with an owned
    // fluid joint is counted once (accumulateMicrocrackArea; the sums of
    // every process in a split run: collective then).
    static void initStimulatedArea(const StimulatedAreaRecords& records, const SpringList& springs, const Global& model,
                                   const ModelData& description);
    // The three accumulate functions add one spring's terms to this
    // process's sums at once.
    // Lattice::accumulateStimulatedAreaForces: the stimulated-area sums of
    // one own spring (slipped joints also add their end nodes' volume);
    // nothing unless the stimulated area is tracked. Exception for a slipped
    // or broken spring without fluid joint.
    static void accumulateStimulatedAreaForces(const StimulatedAreaRecords& records,
                                               const StimulatedAreaSettings& settings, SpringML& spring);
    // Lattice::accumulateMicrocrackArea: the per-cluster microcrack area of
    // one own spring whose fluid joint is attached to a cluster; nothing
    // unless the microcrack area is tracked.
    static void accumulateMicrocrackArea(const StimulatedAreaRecords& records, const StimulatedAreaSettings& settings,
                                         SpringML& spring);
    // Lattice::accumulateStimulatedVolume: (4/3) pi (D / 2)^3 for every end
    // node not yet counted (state bit 23).
    static void accumulateStimulatedVolume(const StimulatedAreaRecords& records, const StimulatedAreaSettings& settings,
                                           SpringML& spring);
    // The stimulated area A of a spring of diameter D (m): the joint part
    // for a jointed spring, else the broken part (ILattice::springStimulatedArea).
    static double springArea(const SpringData& spring, double diameter);
};

} // namespace morvellattice
