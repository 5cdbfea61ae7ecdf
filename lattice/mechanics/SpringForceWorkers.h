#pragma once
// The force-displacement pass over the main lattice's springs: on the
// worker pool, every spring that is not inactive gets its law run and its
// force added to its two end nodes.
//
// Intact plain, intact Voronoi and pressure-only springs and
// microcracks run loops of their own (mechanics/IntactPlainSprings.h,
// IntactVoronoiSprings.h, PressureOnlySprings.h, BrokenSprings.h) without a
// work record; the others, and springs those loops leave, go the general
// way. Its law is picked by the kind mask (core/SpringStore.h), in this
// order: pressure-only spring (Spring::CORE_EDGE) -> pressureOnlySpring;
// flat joint -> FlatJointLaw; JointProp -> JointSpringLaw; otherwise
// ContactLaw with the worker's candidate list. The force is applied unless
// the plain law queued the spring as a break candidate (it then keeps last
// step's force).
//
// Applying: flat joints give the record's node forces (and moments with
// spin) to the nodes. Other springs store F = Fn n + Fs as the spring's total
// force; end 1 gets -F, end 2 gets +F, and with spin both get halfBranch x F
// (Voronoi springs: branch1 x F and branch2 x F). Within the pass the force
// goes to the spring's slot of the lattice's SpringGather and reaches the
// nodes in the gather after the pass (mechanics/SpringGather.h): no lock,
// and sums independent of the thread count. Outside the pass (gather null)
// it is added to the two nodes' sums at once; that is for the calling
// thread alone.
//
// Break candidates go to one list per worker (index = pool thread number,
// 0 = calling thread); the pass clears the lists first and keeps their
// storage. Deciding and carrying out breaks is the breakage step's.

#include "mechanics/FlatJointLaw.h"
#include "mechanics/JointSpringLaw.h"
#include "mechanics/SpringWorkRecord.h"
#include "mechanics/StimulatedArea.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class ForcePass;
class Global;
class Lattice;
struct LatticeRunSettings;
struct LatticeStatistics;
class NodeArray;
class SpringGather;

struct SpringForceSettings {
    FlatJointLawSettings flatJoint; // .contact: the plain-law settings
    JointSpringLawSettings joint;
    bool spin = true;
    bool unitStep = false; // dt = 1 instead of the mechanical step
    bool thermalActive = false;
    bool fluidActive = false;
    bool simplifiedRegime = false;
    bool approximatePressureGradient = false;
    double halfStiffnessMultiplier = 0.5; // 0.5 x the stiffness multiplier
    double areaScale = 0.0;               // contact-area scale x res^2 (m2)
    // Stimulated-area sums (mechanics/StimulatedArea.h), added by
    // applySpringForce on the first step and every historySamplingInterval-th
    // step; stepCount is the number of the step being computed.
    StimulatedAreaSettings stimulatedArea;
    uint32_t stepCount = 0;
    int32_t historySamplingInterval = 0;
    // Where applySpringForce lists the springs for those sums (index: the
    // record's worker); the caller adds them up after the pass
    // (StimulatedArea::addInSpringOrder). Without lists the pass keeps its own
    // and adds them up at its end; a call outside a pass adds at once.
    StimulatedAreaLists* areaSprings = nullptr;
    // The lattice's clusters, for the sums a pass without lists adds itself.
    const std::vector<Clust*>* clusters = nullptr;
};

using BreakCandidateLists = std::vector<std::vector<SpringBreakCandidate>>;

// Work of the calling thread beside a force pass (runPass): it may change
// fluid joints, the springs of fluid joints and what the laws of other
// springs than intact plain and intact Voronoi ones read, but no node and
// no other spring, and it runs no pass on the pool. While it runs, the pool
// runs the laws of the intact plain and intact Voronoi springs without a
// fluid joint; the calling thread joins them once it is done, and every
// other spring runs after both. Each spring's law reads what it read with
// the companion run before the pass: the same forces.
class PassCompanion {
public:
    virtual ~PassCompanion() = default;
    virtual void run() = 0;
};

class SpringForceWorkers {
public:
    // Settings of the current model for a pass over lattice (model thread,
    // before the pass): the laws' settings, spin, the thermal and simplified
    // switches and areaScale = res^2.
    static SpringForceSettings currentSettings(Lattice& lattice, const Global& model);
    // Whether a pass with settings runs the loops of their own of intact
    // plain, intact Voronoi and pressure-only springs and microcracks:
    // not for thermal passes, which touch every spring, nor for a pass whose
    // spin switch is not the lattice's; those take the general path. On a
    // stimulated-area sample the loops list the springs they apply that may
    // add to the sums, as applySpringForce does. run: the lattice's.
    static bool runsOwnLoops(const LatticeRunSettings& run, const SpringForceSettings& settings);
    // Whether a pass with settings is a stimulated-area sample: an area
    // history is tracked and its step is sampled.
    static bool samplesArea(const SpringForceSettings& settings);

    // One pass over every spring of lattice on morvel::ThreadPool::global_,
    // then the gather of the pass's forces into the node sums.
    // candidates is resized to the participant count. No node's intact
    // spring count changes during the pass: flat joints that break go to
    // settings.flatJoint.breaks (one list per participant, registered by
    // the caller) or, without those lists, lower their end nodes' counts
    // when the pass is over.
    // Springs with SKIP_MECH or INACTIVE are skipped; in a decomposed run the
    // pass stops at the first ghost spring. clusterLogs, when given,
    // get the pass's cluster volume changes, one log per participant
    // (emptied first; sumInSpringOrder adds them up).
    static void run(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                    BreakCandidateLists& candidates, WorkerClusterLogs* clusterLogs = nullptr);
    // run in two halves: the pass, which leaves every slot written but the
    // candidates' (cleared, their slot in the candidate), and its node
    // phase. Between them the caller may write the candidates' slots
    // (applySpringForce with the lattice's gather and the slot); the node
    // phase is left due in the node store (a split run's exchange gathers
    // the nodes it sends when it reads them).
    // A companion runs beside the pass as above, or first where the pass
    // cannot run beside it (no pool threads, a split run).
    static void runPass(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                        BreakCandidateLists& candidates, WorkerClusterLogs* clusterLogs = nullptr,
                        PassCompanion* companion = nullptr);
    // The node phase of a pass over nodes (the lattice's) from the force
    // pass's gather and incidence (buffers).
    static void finishPass(NodeArray& nodes, ForcePass& buffers);

    // The law of r.spring and, unless it was queued, applySpringForce; the
    // caller sets clusterVolumeChange's spring. nodes and statistics (the
    // stimulated-area sums): the lattice's.
    static void springForce(NodeArray& nodes, LatticeStatistics& statistics, const SpringForceSettings& settings,
                            SpringWorkRecord& r, std::vector<SpringBreakCandidate>& candidates,
                            ClusterVolumeLog* clusterVolumeChange = nullptr, SpringGather* gather = nullptr,
                            int64_t slot = -1);
    // With gather, writes slot (the spring's index) instead of the nodes.
    static void applySpringForce(NodeArray& nodes, LatticeStatistics& statistics, const SpringForceSettings& settings,
                                 const SpringWorkRecord& r, SpringGather* gather = nullptr, int64_t slot = -1);
    // Springs without mechanical load: with a fluid joint the joint's
    // pressure acts on the pressure area (aperture follows the opening with
    // "allow aperture change"); without one the force stays zero.
    static void pressureOnlySpring(const SpringForceSettings& settings, SpringWorkRecord& r);
};

} // namespace morvellattice
