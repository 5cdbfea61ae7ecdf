#pragma once
// The force pass of a lattice (ForceDisplacement.cpp, SpringPreparation.cpp):
// one force-displacement step with its spring breakage, the break of one
// spring, the failure-latency lists, the lowering of the critical time
// step and the clusters' bookkeeping of the step. Owned by the lattice
// (Lattice::forcePass) and handed the model and the lattice, or the records
// of it that the call reads or writes (failures, nodes, run settings), in
// every call;
// it owns the buffers of the gathering passes (the springs of each node,
// the force slots and the spring values of the matrix sub-steps' node sums)
// and keeps the buffers the step reuses: the per-worker break candidates,
// stimulated-area springs and flat-joint breaks, the candidates' keys, the
// per-worker cluster volume logs and their sums, the cluster exchange buffers of a decomposed run with
// their pair type, rank 0's latency list of a decomposed run and the
// largest candidate count and latency-list length seen. Breaks become
// tension events of the lattice's acoustic-emission container
// (events/AEContainer.h).

#include "core/FixedSum.h"
#include "core/LatticeStepViews.h"
#include "core/MpiReduce.h"
#include "mechanics/BreakCandidateRecord.h"
#include "mechanics/ClusterVolumeLog.h"
#include "mechanics/LatencyIndex.h"
#include "mechanics/SpringForceWorkers.h"
#include "mechanics/SpringGather.h"
#include "mechanics/SpringIncidence.h"

#include <mpi.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace morvellattice {

class Global;
class Lattice;
struct LatticeFailures;
struct LatticeMaterial;
struct LatticeRunSettings;
class NodeArray;
class PassCompanion;
class RunControl;
class SpringML;
struct SpringWorkRecord;

class ForcePass : public ForcePassView {
public:
    // Latency lists longer than this process pending interface events after
    // each append.
    static constexpr int latencyListEventThreshold = 400;
    static constexpr const char* fdTimer = "FD time";
    static constexpr const char* breakageTimer = "Spring breakage time";
    static constexpr const char* nodeForcesCommTimer = "Node forces comm time";
    static constexpr const char* fluidJointCommTimer = "FJoint comm time";
    static constexpr const char* clusterCommTimer = "Cluster mech cycle comm time";

    // split: the lattice's containers took an initialised process domain;
    // the cluster exchange then commits its pair type (freed on deletion).
    explicit ForcePass(bool split);
    ~ForcePass() override;
    ForcePass(const ForcePass&) = delete;
    ForcePass& operator=(const ForcePass&) = delete;

    // Lattice::forceDisplacementStep: one force-displacement step: every
    // local spring's law on the worker pool, then on the calling thread the
    // break candidates in key order (largest failing force first, then
    // smaller id), each broken only when both end nodes keep more than
    // "loose node criterion" intact springs and no recent break lies within
    // its latency radius; every candidate's force is applied. In a
    // decomposed run rank 0 decides for all processes. Then the clusters'
    // bookkeeping of the step. Exception for a selected spring that this
    // rank cannot break. A companion (SpringForceWorkers.h) runs on the
    // calling thread beside the laws of the springs it leaves alone, before
    // the others.
    void forceDisplacementStep(Lattice& lattice, Global& model, bool fluidFlow, bool simplifiedRegime, bool thermal,
                               bool approximatePressureGradient, PassCompanion* companion = nullptr);
    // For the next step of a split run only: its node sums leave for the
    // ghost copies as soon as the breakage has made them (the process
    // communicator's postNodeForces), so that they travel while the events
    // and the fluid's bookkeeping of the step run; the caller's node
    // exchange after the step then only receives them.
    void sendNodeSumsEarly() { sendSumsEarly_ = true; }
    // For the next step of a split run outside the simplified regime: the
    // step's collective bookkeeping (the rest fill's and the clusters' sums)
    // waits for bookStepAfterMotion, which the caller runs after the law of
    // motion (which reads neither): the ranks then wait once for the slowest
    // of the pass and the motion together instead of at each.
    void bookStepLater() { bookLater_ = true; }
    // The bookkeeping a step left for later (nothing when none is due).
    void bookStepAfterMotion(Lattice& lattice, Global& model);
    // Lattice::forceDisplacementStep, then Lattice::lawOfMotion: one
    // mechanical step, with the bits of the two one after the other. On
    // one process the clusters' bookkeeping of the step runs on the calling
    // thread beside the law of motion, which reads no cluster.
    void forceDisplacementAndMotion(Lattice& lattice, Global& model, bool fluidFlow, bool simplifiedRegime,
                                    bool thermal, bool approximatePressureGradient, PassCompanion* companion = nullptr);
    // Lattice::passesFailureLatency: true when the spring may break now, and
    // then records it in the latency list of failures (appendLatencyEntry);
    // false when a recent break is too close. nodes: the lattice's, the
    // ends of the spring and of the listed breaks.
    bool passesFailureLatency(LatticeFailures& failures, const NodeArray& nodes, RunControl& run, const Global& model,
                              SpringML& spring) const;
    // Lattice::pruneLatencyLists: drops latency entries older than the
    // latency time-step multiplier x dt (the lattice's list in failures
    // and, on rank 0 of a decomposed run, the global one).
    void pruneLatencyLists(LatticeFailures& failures, const Global& model);
    // Lattice::breakSpring: breaks r.spring (microcrack, tension event, fluid
    // joint) unless an end node has at most "loose node criterion" intact
    // springs. With fluid flow the crack starts at zero pressure with the
    // fluid its joint draws from the rock (startCrackFluid); without, its
    // aperture is Fn / kn.
    void breakSpring(Lattice& lattice, SpringWorkRecord& r, Global& model) const;
    // Lattice::startCrackFluid: the first fluid of the joint a crack got
    // when it broke: the spring gets the bulk factor of a crack (bulkFactor)
    // unless it has one, so that its fluid stores against the stiffness the
    // broken spring gave up; the joint, empty, takes the pore fluid of the
    // rock around it,
    //   D = min(V, phi (s d)^3 [+ pm / M with matrix flow]),
    // V the joint's volume, phi the mean porosity of the end materials,
    // (s d)^3 the rock volume the spring stands for, pm its matrix pore
    // pressure and M the matrix storage modulus of the matrix-flow step
    // (at least 0). The joint holds D at zero pressure; D is booked as
    // drawn from the matrix in the network's balance and, with matrix
    // flow, taken from the spring's matrix pressure at the next matrix
    // sub-step. The spring's pm and pressure at break follow the joint.
    // Nothing for a spring without fluid joint. Model thread only.
    void startCrackFluid(Lattice& lattice, SpringML& spring, Global& model) const;
    // Lattice::reduceTimestep: lowers the model's tdelIntrinsic for the
    // stiffness an intact Voronoi spring takes off its nodes (of nodes, the
    // lattice's; their materials' records in materials) when it breaks.
    void reduceTimestep(NodeArray& nodes, const std::vector<LatticeMaterial>& materials, Global& model,
                        const SpringML& spring) const;
    // Lattice::updateClusterVolumes: simplified regime, after every
    // mechanical step: cluster volume += volume increment (summed over the
    // processes of a decomposed run).
    void updateClusterVolumes(Lattice& lattice) const;
    // Lattice::resetWorkerClusterSums: one empty cluster volume log for each
    // of workers workers.
    void resetWorkerClusterSums(size_t workers);
    // Lattice::updateClustersAfterMechanicalStep: adds the workers' volume
    // changes per cluster in spring order (the sums of one worker at any
    // thread count) to the clusters' accumulated volume change and, outside
    // the simplified regime, the pending area increments into the areas
    // (collective in a decomposed run with clusters).
    void updateClustersAfterMechanicalStep(Lattice& lattice, bool simplifiedRegime);
    // Lattice::allocateClusterExchangeBuffers: creates the missing cluster
    // exchange buffers of a decomposed run and returns the cluster count (at
    // least 1); 0 in a single process.
    int32_t allocateClusterExchangeBuffers(const Lattice& lattice);
    // Lattice::appendLatencyEntry: appends {time, spring} to the lattice's
    // latency list (in failures) under its lock; a list longer than
    // latencyListEventThreshold has run poll its pending events.
    void appendLatencyEntry(LatticeFailures& failures, RunControl& run, double time, SpringML& spring) const;

    // Lattice::prepareSpring (SpringPreparation.cpp): fills record for
    // record.spring from the spring and its end nodes
    // (mechanics/SpringWorkRecord.h); false when the spring is skipped this
    // pass. Draws the spring's missing variability factors once, from a
    // stream seeded by the spring id, so the draws do not depend on the
    // threads. Called by the force workers, one record per worker. nodes
    // and run (spin, material table): the lattice's.
    static bool prepareSpring(NodeArray& nodes, const LatticeRunSettings& run, SpringWorkRecord& record,
                              const Global& model);

    // The largest break-candidate count and latency-list length of a step so
    // far (the run's timing report).
    int32_t maxSpringCandidates() const { return maxSpringCandidates_; }
    int32_t maxLatencyListSize() const { return maxLatencyListSize_; }
    // The volume changes of the last pass, per worker.
    const WorkerClusterLogs& workerClusterLogs() const { return workerClusterLogs_; }
    WorkerClusterLogs& workerClusterLogs() { return workerClusterLogs_; }
    // Two doubles, committed under a process domain; MPI_DATATYPE_NULL else.
    MPI_Datatype pairType() const { return pairType_; }

    // ---- The buffers of the gathering passes ----
    // The springs of each node: noted by the force pass and the matrix
    // sub-steps, each sizing it to its springs.
    SpringIncidence& incidence() { return incidence_; }
    const SpringIncidence& incidence() const { return incidence_; }
    // The force slots of the force pass.
    SpringGather& gather() { return gather_; }
    const SpringGather& gather() const { return gather_; }
    // One value per spring and whether it counts, for the node sums of the
    // matrix-flow and thermal sub-steps: sized to count springs.
    void sizeSpringValues(size_t count) {
        springValues_.resize(count);
        springValueUsed_.resize(count);
    }
    double* springValues() { return springValues_.data(); }
    uint8_t* springValueUsed() { return springValueUsed_.data(); }
    // ForcePassView.
    void releaseNodes() override { gather_.releaseNodes(); }
    void appendBufferPages(std::vector<PageSpan>& out) const override;

private:
    // The force-displacement step; with motion, the law of motion too.
    void step(Lattice& lattice, Global& model, bool fluidFlow, bool simplifiedRegime, bool thermal,
              bool approximatePressureGradient, bool motion, PassCompanion* companion);

    // A break candidate's place in the workers' lists, by its key.
    struct CandidateKey {
        BreakKey key;
        uint32_t list = 0, index = 0;
    };

    SpringIncidence incidence_;
    SpringGather gather_;
    std::vector<double> springValues_;
    std::vector<uint8_t> springValueUsed_;
    // The step's lists, one per worker, and the candidates' keys: emptied
    // at the start of each step, their room kept.
    BreakCandidateLists candidates_;
    StimulatedAreaLists areaSprings_;
    FlatJointBreakLists flatJointBreaks_;
    std::vector<CandidateKey> candidateKeys_;
    std::vector<const SpringBreakCandidate*> unslotted_; // candidates without a slot
    std::unordered_map<int64_t, int64_t> breakPlaces_;   // split run: local spring -> place in the step's breaks
    // Split run: the places given at breakPlaceTime_ (a step may break
    // springs in several passes, one after the other at one model time).
    double breakPlaceTime_ = -1.0;
    int64_t breakPlacesTaken_ = 0;
    LatencyIndex recentBreaks_{1.0}; // the latency test's recent breaks
    WorkerClusterLogs workerClusterLogs_;
    SpringOrderScratch clusterRunScratch_;    // the logs' runs, merged in spring order
    std::vector<double> clusterVolumeTotals_; // m3, per cluster list index
    OrderFreeSums clusterSums_;               // their terms, reused from step to step
    OrderFreeLogScratch clusterLogScratch_;   // the order-free sums' lists on one process
    MPI_Datatype pairType_ = MPI_DATATYPE_NULL;
    std::vector<std::pair<double, double>> sendBuffer_;    // one pair per cluster
    std::vector<std::pair<double, double>> receiveBuffer_; // one pair per cluster and process
    std::vector<FixedSum> clusterAreaSums_;                // split run: the clusters' area increments
    std::vector<GlobalLatencyEntry> globalLatencyList_;    // rank 0 of a decomposed run
    bool globalLatencySeeded_ = false;                     // from the lattice's latency lists, at the first split step
    bool sendSumsEarly_ = false;                           // sendNodeSumsEarly, for the next step
    bool bookLater_ = false;                               // bookStepLater, for the next step
    bool bookingDue_ = false;                              // a step's bookkeeping left for bookStepAfterMotion
    int32_t maxSpringCandidates_ = 0;
    int32_t maxLatencyListSize_ = 0;
};

} // namespace morvellattice
