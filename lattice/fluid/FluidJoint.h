#pragma once
// The fluid network of one process: every fluid joint (FJoint), pipe (Pipe)
// and joint group (FJgroup), the cell space that finds joints near a point,
// the sequence counters and the container-wide values the fluid passes
// share. The model (Global) creates it at model initialisation when fluid
// flow is on and deletes it with the model; readers outside the library see
// it as IFJointContainer.
//
// Growth: createFJoints makes one joint per pre-existing-joint spring at
// initialisation (the fluid initialisation then connects them);
// createFJoint adds a joint for a spring that opens during the run and
// connects it at once. Joints and pipes are only appended here; the
// lattice's excavation removes them and then calls renumber, the cell
// space's init and reinsertCellSpace.
//
// Numbers: a joint's seq_ and a pipe's seq_ come from per-process counters
// and are unique within the network. The pipe counter always stays above
// every pipe number in use, also after renumber, so that numbers stored in
// a saved state resolve to one pipe.
//
// Threads: createFJoint may run on the mechanical workers; it holds lock_
// for its whole duration (numbers, containers, cell space and pools change
// one caller at a time). createFJoints, connect, renumber and
// reinsertCellSpace run on the model thread while no pass runs. Groups are
// created and merged on one thread only: the flow pass runs its pipes on
// the calling thread while it groups.
//
// Under a process domain the network registers new joints and pipes with
// the domain (global ids from positions); without one nothing is
// registered.

#include "core/FixedSum.h"
#include "fluid/ClusterSum.h"
#include "fluid/FJoint.h"
#include "fluid/FJointCellSpace.h"
#include "fluid/FJointGroup.h"
#include "fluid/FluidBalance.h"
#include "fluid/FluidElementArray.h"
#include "fluid/FluidTable.h" // fluid table block
#include "fluid/IFJointContainer.h"
#include "fluid/JointBlocks.h"
#include "fluid/Pipe.h"
#include "fluid/SinkRecord.h" // flow, leak-off and sink block

#include "gorsk/CheapSpinLock.h"

#include <mpi.h>

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_set>
#include <vector>

namespace morvel {
class ThreadPool;
}

namespace morvellattice {

struct FlowPassRun;
struct LeakoffPass;
struct TimeStepRun;

class Archive;
class Clust;
class Global;
class Lattice;
class ModelData;
class SpringML;
struct StageRecord;

// What a fines request placed: the volume of the plugged joints (m3), the
// joints plugged and the joints owned (over all processes in a split run).
struct FinesPlacement {
    double applied = 0.0;
    int64_t plugged = 0;
    int64_t owned = 0;
};

// "Proppant fines: ..." for a request of requested m3, in ft3 with
// fieldUnits (the user's unit system), else m3.
QString proppantFinesText(bool fieldUnits, double requested, const FinesPlacement& placed);

class FluidJoint : public IFJointContainer {
public:
    // Chunk size of the element containers on the worker pool.
    static constexpr uint64_t chunkSize = 200;

    FluidJoint();
    virtual ~FluidJoint();
    FluidJoint(const FluidJoint&) = delete;
    FluidJoint& operator=(const FluidJoint&) = delete;

    // ---- The joints and pipes ----
    // In creation order (after a removal or a shrink, in the order kept).
    // The elements may be written; the sequences change only through the
    // network's operations.
    const FJointArray& joints() const { return fjoints_; }
    const PipeArray& pipes() const { return pipes_; }
    // Both sequences drop their chunk plans: the next threaded pass plans
    // them anew.
    void resetChunkPlans() {
        fjoints_.resetChunks();
        pipes_.resetChunks();
    }

    // ---- IFJointContainer ----
    const IFJoint* getFJoint(uint64_t index) const override;
    uint64_t getNumberFJoints() const override { return uint64_t(fjoints_.size()); }
    const IPipe* getPipe(uint64_t index) const override;
    uint64_t getNumberPipes() const override { return uint64_t(pipes_.size()); }
    const double& maxFlowRate() const override { return maxFlowRate_; }
    // Every open joint that is not a ghost gets the saturation.
    void setSaturationAll(const double& saturation) override;
    const IFJGroup* getGroups() const override { return groups_; }
    // Every open joint takes its spring's temperature; "Applied rock
    // temperature to %L1 fluid nodes."
    QString applyRockTemperature() override;

    // ---- Network growth ----
    // One joint per spring of the lattice's list, in list order, that has a
    // joint property; a spring with flag bit 0 set is appended to skipped
    // instead (even with a joint property). fjoints_ is emptied first
    // (nothing destroyed). Joint: position the midpoint of the end nodes,
    // aperture the one the joint set gave the spring
    // (SpringData::initialFluidAperture). No pipe is made.
    void createFJoints(const Lattice& lattice, std::vector<SpringML*>& skipped);
    // The joint of a spring that opened, or null when the spring has flag
    // bit 19 (no fluid joint) set. Its seq_ lies above the last joint's;
    // saturation 1, pressureFree_ = connect, aperture max(l, 1e-6) with
    // l = the given aperture when positive, else 1e-4 x resolution x the
    // mean size factor of the end nodes (the sub-lattice resolution while a
    // sub-lattice is active). With connect it is joined to its neighbours
    // (FJointCellSpace::connectNew). std::out_of_range for an end outside
    // the node vector.
    FJoint* createFJoint(SpringML& spring, const Global& model, const Lattice& lattice, bool connect,
                         double aperture = 0.0);
    // The memory the next joints, their cold groups and their pipes take
    // made resident on pool's threads (BlockMemory::populateAhead), so that
    // breaks to come make them without page faults. Model thread, outside
    // pool regions; nothing unless createFJoint ran since the last call (or
    // for the first call).
    void populateGrowth(morvel::ThreadPool* pool);
    // Gives joint the face area of its spring (fluidpass::crackFaceArea; a
    // joint property's spring its share of the joint's plane; none for a
    // joint without a spring or with an end outside the node vector): at
    // creation and when a state restores the joint.
    static void setFaceArea(FJoint& joint, const Global& model, const Lattice& lattice);
    // A pipe numbered from the pipe counter (above the last pipe's number)
    // between first and second (fjoint1_ = first), appended to pipes_.
    // Ends' pipe sets, registration and values are the caller's. Called
    // under lock_ or on the model thread.
    Pipe* makePipe(FJoint& first, FJoint& second);
    // Every joint takes its spring's state again, then every pipe its ends'
    // (FJoint::refreshSpringState, Pipe::refreshOpen): after a restore has
    // linked joints, springs and pipes in whatever order.
    void refreshSpringStates();
    // Under a process domain: enters the pipe's number and global id into
    // the domain's maps. Nothing without one.
    void registerPipe(Pipe& pipe);

    // ---- Excavation support ----
    // Joints take their index as seq_; pipes' seq1_/seq2_ follow. The joint
    // counter becomes the joint count, the pipe counter the larger of the
    // pipe count and (largest pipe number + 1).
    void renumber();
    // Adds every joint, in container order, to the cell space.
    void reinsertCellSpace();

    // ---- Removal and shrink (FluidJointRemoval.cpp) ----
    // Progress of a removal: (elements visited, elements in all), once per
    // element; may be empty.
    using RemovalProgress = std::function<void(size_t, size_t)>;
    // Takes every pipe with an end in joints out of pipes_ and returns them
    // in pipes_'s order; the other pipes keep theirs (a null entry is
    // dropped) and the chunk plan is dropped. The taken pipes stay alive and
    // in their ends' pipe sets until removeJoints.
    std::vector<Pipe*> takePipesOf(const std::unordered_set<const IFJoint*>& joints, const RemovalProgress& progress);
    // Takes the joints out of fjoints_ (the others keep their order, a null
    // entry is dropped, the chunk plan extended); the kept joints forget the
    // pipes of taken and an upstream link to a removed joint. Then deletes
    // taken and the removed joints. Springs, groups, sink and clusters are
    // the caller's (see mechanics/ElementRemoval.h).
    void removeJoints(const std::unordered_set<const IFJoint*>& joints, const std::vector<Pipe*>& taken,
                      const RemovalProgress& progress);
    // After a removal and renumber: the cell space (made where missing) is
    // sized from model and filled again, the groups and the sink drop the
    // removed joints, and the thermal step levels are assigned again where
    // they were in use.
    void refreshAfterRemoval(const Global& model, const std::set<const IFJoint*>& removed);
    // The shrink of a split run's network to one process's share: keeps the
    // joints at the positions jointOrder and the pipes at the positions
    // pipeOrder of the sequences, in those orders, numbered by position
    // (the pipes' seq1_/seq2_ follow their ends), every kept pipe's two ends
    // among the kept joints; the sequences take owner as their process
    // domain. A joint not kept leaves its spring (where the spring points at
    // it), the groups, the sink and the kept joints' upstream links, and is
    // deleted, as is a pipe not kept. The pipe sets are refilled from the
    // kept pipes, the cell space (once sized) and the thermal step levels
    // (where filed) list the kept elements again, and the counters continue
    // above the new numbers (renumber). Clusters and the domain's tables are
    // the caller's.
    void shrinkTo(const std::vector<size_t>& jointOrder, const std::vector<size_t>& pipeOrder,
                  morvelxd::IMPIDomain* owner);

    // ---- Queries ----
    // The non-ghost pipe whose mean squared distance from point to its two
    // ends is smallest, the first of equal ones; null without pipes.
    Pipe* findClosestPipe(const DVect3& point) const;

    // ---- Groups ----
    // A new empty group at the head of the list. One thread only.
    FJgroup* createGroup();
    // Destroys every group (clearing its members' group_) and empties the
    // list.
    void deleteGroups();

    // ---- The model ----
    // The model that holds the network (Global::adoptFluidNetwork binds
    // it; null while none does): the passes read its settings, clock and
    // lattice from it.
    Global* model() const { return model_; }
    void bindModel(Global* model) { model_ = model; }

    // ---- Numbers ----
    int64_t nextFJointSeq() { return int64_t(fjointSeqCounter_.fetch_add(1)); }
    int64_t nextPipeSeq() { return int64_t(pipeSeqCounter_.fetch_add(1)); }
    // The two-fluid switch of the network (fluid table).
    bool isSingleFluid() const { return singleFluid_; }
    // Makes the cold groups of mask (FJoint::thermalGroup, ...) on every
    // joint that lacks them, once: the joints made from then on are born
    // with them. The passes that write a group call it before their loops.
    void ensureColdGroups(uint8_t mask);

    // Where one process holds a fluid joint of a split run, as three keys
    // in lexicographic order: a restored joint (0, its place in the file
    // the split restored, 0); one made since after those, (the bits of the
    // model time it was made at + 1, the bits of its spring's place in
    // that step's breaks, its spring's number), as the force pass breaks
    // their springs.
    static std::array<int64_t, 3> splitJointOrder(const morvelxd::IMPIDomain& domain, const FJoint& joint);

    // ---- Members (declaration order of the data model) ----
    MPI_Datatype mpiDoubleBlock_ = MPI_DATATYPE_NULL; // four doubles; under a process domain only

private:
    // Only the network changes the sequences (its growth, removal, shrink
    // and restore); others read them through joints() and pipes().
    friend class FluidNetworkBuilder;
    FJointArray fjoints_; // in creation order
    PipeArray pipes_;     // in creation order

public:
    std::map<int32_t, PipeArray> pipeLevels_;    // by thermal step level
    std::map<int32_t, FJointArray> jointLevels_; // by thermal step level
    std::unique_ptr<FJointCellSpace> cellSpace_;
    double timeStep_ = 0.0;
    double timeStepReserve_ = 0.0;
    double timeStepDivisor_ = 1.2;
    double pressureDropWeight_ = 1.0; // halved under Voronoi cells
    double compressibilityDiagnostic_ = 0.0;
    double timeStep1_ = 0.0;
    // The explicit update's stable step, min V / (K sum C) / 1.2 at most the
    // maximum fluid step, whatever the fluid time-step factor (0 before the
    // first time-step pass).
    double explicitTimeStep_ = 0.0;
    double advectionTimeStep_ = 1e50;
    double maxFlowRate_ = 0.0; // largest pipe flow rate of the last flow pass
    double flowCalibrationFactor_ = 1.0;
    int32_t singleFluidIndex_ = -1;
    bool singleFluid_ = true;
    uint8_t coldGroupsEverywhere_ = 0; // the cold groups every joint has (ensureColdGroups)
    int32_t fluidIndexA_ = -1;
    int32_t fluidIndexB_ = -1;
    // Carried in the saved state.
    double reservedDistributionMean_ = 0.0;
    double reservedDistributionDeviation_ = 0.0;
    QString reservedDistributionName_;
    std::atomic<int32_t> fjointSeqCounter_{0};
    std::atomic<int32_t> pipeSeqCounter_{0};
    CheapSpinLock lock_;
    FJgroup* groups_ = nullptr; // newest first
    // Number maps of rank 0 while it stores the network under a process domain.
    std::map<int64_t, int64_t> savedJointIndex_;
    std::map<int64_t, int64_t> savedPipeIndex_;
    Global* model_ = nullptr; // not owned

    // ---- Additions of other parts of the network (marked blocks) ----

    // ---- Fluid table and flow calibration (FluidJointTables.cpp) ----
    // Rebuilds fluidTable_ from the model's fluids (FluidTable::build) and
    // copies its selection into singleFluidIndex_, singleFluid_,
    // fluidIndexA_ and fluidIndexB_. Exception, changing nothing, when the
    // "Fluid Type" (or in two-fluid mode the base or high-viscosity fluid
    // type) names no fluid of the model.
    void buildFluidTable(const ModelData& model);
    // flowCalibrationFactor_ = the model's "flow calibration factor" table
    // read at "fluid resolution dsb" (fluid/FlowCalibration.h); Exception
    // "Values are inconsistent on table 'flow calibration factor'".
    void applyFlowCalibration(const ModelData& model);
    // Carter coefficient and spurt of the current fluid are in
    // fluidTable_.current(); the per-spring choice is
    // LeakOff::carterLeakoffParameters.
    FluidTable fluidTable_;

    // ---- Flow law and flow pass (FluidJointFlow.cpp) ----
    // Both passes skip ghost pipes, pipes that are not open, pipes between
    // two wellbore joints (springs of an open-hole or tunnel cluster) and
    // pipes with aperture <= 0. Heads H = p + rho g z with the model's
    // gravity as stored; dH = H2 - H1 drawn from a dry joint counts as 0.
    //
    // Conductance pass: C of every pipe (PipeFlow::conductance), added to
    // both joints' unitRate_ and C L to their maxRate_; stored as the pipe's
    // conductance_.
    void computeConductances();
    // Zeroes the clusters' pressure drops, runs applyLeakoff, then per pipe
    // (also impermeable ones skipped): with updateConductance a new C (the
    // pipe's aperture first follows its joints' when apertures may change
    // outside initialisation; saturated wide joints are grouped), else the
    // stored one; q = C dH (3 - 2 s) s^2 with s the upstream saturation,
    // added to both joints' flow sums; with a borehole network (proppant
    // settings) also proppant and second-fluid transport. Sets maxFlowRate_
    // and the model's apparent viscosity (mean of S / (12 C)).
    //
    // Both run in fixed blocks (frontPipeBlocks_, frontJointBlocks_): the
    // pipes first, each writing only itself, then every joint adding its
    // computed pipes in pipe order (no locks; the same sums at any thread
    // count). The grouping of saturated joints keeps the pipes on the
    // calling thread, in pipe order. Exception without a model and lattice,
    // or without a current fluid.
    void computeFlowRates(bool initialisation, bool updateConductance);
    // The step's front (FluidStepRun::begin): takeStepBulkFactors,
    // computeFlowRates(false, updateConductance), then computeTimeStep
    // (timeStepDue) or resetRateAccumulators, with their values, in one
    // chain of three block phases (JointBlocks::runChain): the bulk factors
    // with the leak-off and beside them the pipes, then the joints' sums
    // with the time step or the reset. The time step is taken after the
    // chain; the clusters' sums (perforation drops, leak-off totals),
    // maxFlowRate_ and the apparent viscosity wait for finishStepFront
    // (which the next flow pass or front makes first): nothing the force
    // pass reads, so that they may run beside it. Only where frontChains
    // says so.
    void runStepFront(bool updateConductance, bool timeStepDue);
    // The sums runStepFront left; nothing when none wait.
    void finishStepFront();
    // One process, and no grouping of saturated joints (whose pipes merge
    // groups on the calling thread in pipe order).
    bool frontChains() const;
    // Saturated joints group through the pipes (cap mode 1 with cap effect
    // 1, no groups yet): the flow pass's pipes then stay on the calling
    // thread.
    bool groupsSaturated(const Global& model) const;
    // computeFlowRates in parts: the clusters' drops zeroed; the pass set
    // up (its pipe and joint blocks, flowWorker and jointSums in
    // FluidJointFlow.cpp); the sums after both.
    void clearPressureDrops(Global& model);
    FlowPassRun& beginFlowPass(Global& model, bool initialisation, bool updateConductance);
    void finishFlowPass(Global& model);
    // finishFlowPass's sums: the drops, maxFlowRate_, the apparent viscosity.
    void addFlowPassSums(Global& model);
    std::shared_ptr<FlowPassRun> flowPassRun_;
    bool frontTailPending_ = false; // see finishStepFront
    // A crossed cluster's share |dH| / pipeCount_ of its perforation
    // pressure drop, from one pipe.
    struct PressureDropShare {
        Clust* cluster;
        double drop;
        const Pipe* pipe;
    };
    // The flow pass's shares of its first blocks, added to their clusters:
    // each cluster's drop the exact sum of its shares (FixedSum), rounded
    // once. A split run sums the shares of the pipes whose first joint this
    // process owns (a pipe on two processes counts once) over every process
    // (collective), so that every process uses and saves the whole model's
    // drop, the one-process bits. The lists are left empty.
    void addPressureDrops(const Global& model, size_t blocks);
    std::vector<std::vector<PressureDropShare>> pressureDropShares_; // per block of pipes
    std::vector<FixedSum> clusterDrops_;                             // addPressureDrops's sums, by cluster
    // Per block of pipes: the flow pass's terms of the apparent viscosity,
    // summed in pipe order afterwards.
    std::vector<std::vector<double>> viscosityTerms_;

    // ---- Joint preparation, leak-off and sink monitoring (FluidJointLeakoff.cpp) ----
    // Before the first time step, in this order (conductance pass between
    // the second and the third): pipe sums zeroed, zero apertures marked
    // inactive, apertures at least 1e-6 m (1e-4 m for injecting joints);
    // averageLength_ += L / 2 and pipeCount_ += 1 at both ends of every
    // non-ghost pipe; averageLength_ /= pipeCount_.
    void prepareJoints();
    void accumulatePipeLengths();
    void averagePipeLengths();
    // Every open non-ghost joint: flow sums zeroed; with Carter leak-off on,
    // the leak-off clock starts once an end node lies outside its active
    // cluster, and a joint 10 kPa above its spring's reference pressure
    // loses g = A 2 C / sqrt(tau) through its storage area A
    // (fluidpass::storageArea; the spurt volume in the first
    // step): flowRate_ = -g, the leak-off group's rate = g, its volume and the
    // cluster's total grow by g dt (dt = stepLength). The joints run in fixed blocks; the clusters' totals are added
    // afterwards in joint order (no locks; the same sums at any thread
    // count).
    void applyLeakoff();
    // One owned joint's leak-off volume g dt (m3) for its cluster's total.
    struct LeakoffShare {
        Clust* cluster;
        double volume;
    };
    std::vector<std::vector<LeakoffShare>> leakoffShares_; // per block of joints
    size_t leakoffShareBlocks_ = 0;                        // the blocks of the plan that filled them
    // The simplified regime's leak-off of every owned open joint
    // (SimplifiedLogic::jointLeakoff's volumes), once per step: the joints
    // in fixed blocks, the clusters' carterIncVol_ and totalCarterLeakoff_
    // added afterwards in joint order. Nothing while Carter leak-off is off.
    void applySimplifiedLeakoff();
    // applyLeakoff's blocks as a phase of the step's front (runStepFront),
    // then the clusters' totals (addLeakoffShares).
    JointBlocks::Phase beginLeakoff();
    std::shared_ptr<LeakoffPass> leakoffPass_;
    // The leak-off blocks of the plan list their owned joints' volumes
    // (shares); addLeakoffShares adds them to their clusters' totals (and
    // to carterIncVol_ when stageToo): each cluster the exact sum of its
    // shares, rounded once, and in a split run with Carter leak-off on those
    // of every process (collective), so that every process holds the whole
    // model's totals, the one-process bits.
    void planLeakoffShares(LeakoffPass& pass);
    void addLeakoffShares(bool stageToo);
    std::vector<FixedSum> clusterLeakoff_; // addLeakoffShares's sums, by cluster
    // maxAperture_, avgAperture_ (a sum) and avgApertureCount_ of the
    // cluster on each open owned joint's spring, under the cluster's lock.
    void accumulateClusterApertures();
    // After every fluid step: activates a pending sink whose threshold is
    // reached; otherwise, while inactive, pressureSum = sum of the open
    // owned sink joints' pressures (over all processes).
    void sinkPostStep();
    // sink_.jointCount = the sink joints (sink_.joints) this process owns,
    // summed over every process in a split run (collective).
    void countSinkJoints();
    // The joint closest to point within radius (null for none; found: 1
    // when the model holds one). In a split run the whole model's closest
    // (least distance, then least id), null where this process does not
    // hold it (collective).
    FJoint* closestSinkJoint(const DVect3& point, double radius, int64_t& found) const;
    // sink_.flowRate = inflow into sink joints from their open, owned,
    // non-sink neighbours off cluster springs; sink_.temperature its
    // flow-weighted mean (0 without inflow). Both from exact sums, of every
    // process's joints in a split run (collective), so that every process
    // holds the whole sink's values, the one-process bits.
    void sumSinkInflow();
    // One joint's flows into sink joints (bit 27 joints of an active sink
    // owned here), added to sums[0] and sums[1]. Flow mode: q and q T. Heat
    // mode: the power e = ((T + temperature) / 2 - referenceTemperature) q
    // factor1 factor2 and the energy e dt (the model's step).
    void sinkNeighbourFlux(FJoint& joint, double temperature, double factor1, double factor2,
                           double referenceTemperature, bool heatMode, FixedSum* sums) const;

    // ---- Fluid initialisation (FluidInitialisation.cpp) ----
    // Once per model initialisation, after createFJoints and after the model
    // stored its fluid resolution and cavitation pressure, in this order:
    // flow calibration factor; cell space from the lattice's; pipes between
    // neighbours (reach = fluid resolution x mean end size factor) when the
    // network has joints but no pipes yet; connectNewJointNeighbours; joint
    // preparation, pipe lengths, conductances, mean pipe lengths; the first
    // time step; markBoundaryJoints; initial pressures (by elevation with
    // "apply pressure gradient", else uniform; matrix pressures stored, seam
    // pressures applied); with "roller far field boundary" the checked face
    // pressures (lattice faces with bit 2, fluid faces with bit 0 of "reset
    // boundary condition pressure type"); sink identification and, with
    // "sink active", activation; cluster fluid-joint counts. Exceptions of
    // the steps (the calibration table's) pass through.
    void initializeFluid(Global& model, const ModelData& description, const std::vector<SpringML*>& creationList);
    // The joints of the springs sharing an end node with a spring of
    // creationList (which have none) are joined to their neighbours within
    // 1.5 x fluid resolution x mean end size factor, in sequence order,
    // never a second pipe between two joints already joined. Nothing for an
    // empty list.
    void connectNewJointNeighbours(const std::vector<SpringML*>& creationList, const Global& model);
    // Face flags of the non-ghost joints within twice their spring radius of
    // a face (min + 0.02 L, max - 0.02 L, L = extent / 1.04) whose spring
    // has an end node on that axis's boundary (node bits 16, 17, 18). Flags
    // are only set.
    void markBoundaryJoints(const Global& model);

    // ---- Initial pressures, faces, sink and cluster hold (InitialPressures.cpp) ----
    // Pressures relative to the reference R = "override min. stress
    // reference value" x 6894.757 (field units) or x 1e6. Visited joints:
    // not ghost, open, matching the set type. Negative pressures without
    // cavitation pressure become 0 with saturation 0.
    //
    // P = (elevation - z) gradient + base - R (SI arguments), relaxed
    // towards the current pressure by factor, overridden by seam pressures;
    // with springsToo also every open non-ghost spring (without fluid joint
    // when storing on springs) at its midpoint elevation. Appends
    // "\nPressures for elevation %1ft|m were set to %L2 joints and %L3
    // springs" to message.
    void setPressureByElevation(QString& message, bool fieldUnits, double base, double gradient, double elevation,
                                int32_t setType, const QString& name, bool springsToo, bool storeOnSpring,
                                bool seamPressures, bool relax, double relaxationFactor);
    // P = pressure - R on every visited joint (none for set type 0),
    // counted also with zero aperture; with springsToo on every non-ghost
    // spring as matrix pressure. Appends "Uniform pressure %L1 psi|MPa was
    // applied to ..." to message; returns true.
    bool setUniformPressure(bool fieldUnits, double pressure, int32_t setType, const QString& name, bool springsToo,
                            bool storeOnSpring, bool seamPressures, QString& message, bool relax,
                            double relaxationFactor);
    // Fixes pressure - R, saturated, on the non-ghost joints with aperture
    // > 0 on face 1..6 (north, south, east, west, top, bottom); other codes
    // change nothing.
    void setFacePressure(double pressure, int32_t face);
    // Set types: 0 all; 1 joint-set joints, by name ("all" anywhere in the
    // name, any case, selects all of them); 2 joints off joint sets; 3 both
    // (named joint-set joints); other values as 1 with bit 0, else bit 1
    // excludes joint-set joints.
    static bool matchesPressureSet(const FJoint& joint, int32_t setType, const QString& name);
    // Marks the sink joints (bit 25) inside the sink cylinder, or the one
    // closest to a point sink, and their neighbours (bit 27), into
    // sink_.joints; failures are information messages.
    void identifySinkJoints();
    // Fixes the sink joints at the sink pressure and activates the sink;
    // returns the message lines (none on success). In a split run the sink
    // opens on every process when any holds a sink joint (collective).
    QStringList activateSink();
    // The held clusters' inside joints: freed when the hold mode is 0,
    // fixed without injection when it is 1.
    void applyClusterHoldMode();
    // While the hold mode is 1: the held clusters' inside joints at the hold
    // pressure and proppant concentration, fixed, saturated, no injection.
    void holdClusterPressures();

    SinkRecord sink_;

    // ---- Heat transport in the network (FluidJointHeat.cpp) ----
    // Fluid-rock heat-transfer coefficient (W/(m2 C)):
    //   h = min(h_c, sqrt(rho_r c_r k_r) / (sqrt(t) Beta))
    // with the rock's density, specific heat and conductivity (SI) and the
    // thermal time t (s); h = h_c when Beta or t is 0.
    static double heatTransferCoefficient(double convection, double beta, double thermalTime, double rockDensity,
                                          double rockSpecificHeat, double rockConductivity);
    // Levels of thermal multistepping. Joint: stepLevel_ = min(4, trunc(
    // log2(floor(localTimeStep_ / 1.2 / advectionTimeStep_)))), the most
    // negative int32 when the floor is below 1 (or not a number). Pipe: the
    // smaller of its fjoint1_'s level and the level of the first of its
    // ends met in container order. jointLevels_ and pipeLevels_ are rebuilt
    // (container order within a level, arrays of chunk 1000 with the
    // network's process domain); an element of negative level is filed
    // under level 0, so that it still takes part in every sub-step.
    void assignStepLevels();
    // The second half of assignStepLevels: files the joints by the levels
    // they hold and the pipes by theirs (a restore, whose joints come back
    // with their levels).
    void fileStepLevels();
    // Upwind advection over the open, owned pipes, dt = advectionTimeStep_:
    // H = f q dt T_up (T_up of fjoint2_ for q > 0, else of fjoint1_);
    // fjoint1_.heatExchange += H / V1, fjoint2_.heatExchange -= H / V2;
    // an end without volume gets nothing. With multistepping and levels
    // built, level k runs on steps that are multiples of 2^k with f = 2^k;
    // otherwise every pipe, f = 1. The pipes leave H on themselves, then
    // every joint adds its pipes' shares in pipe order (no locks; the same
    // sums at any thread count).
    void advectHeat();
    // Heat exchange with the rock over the open, owned joints (levels as in
    // advectHeat): Q = (T_spring - T) 2 h pi a^2 (area factor) f dt, a the
    // mean half pipe length; heatTotal += Q, heatExchange += Q / (rho_f
    // c_f V) (nothing for c_f <= 0 or V <= 0). Joints off cluster springs
    // and not sink joints take T = heatExchange + T - F T f dt / V (F the
    // net inflow; no F term without volume) and, with sink histories,
    // their heat into the sink. heatExchange = 0 for every visited joint.
    // sink_.power is the power of this pass; sums are folded in block
    // order, so they do not depend on the thread count.
    void exchangeHeat();

    // ---- Explicit fluid step (FluidJointStep.cpp) ----
    // The passes visit the open joints that are not ghosts; the time-step
    // and pressure passes also skip joints of zero aperture (time step) or
    // wellbore joints (pressure, advection).
    //
    // What the pressure update takes from the run's options.
    struct StepOptions {
        bool matrixFlow = false; // leak-off into the rock matrix
        bool thermal = false;    // the run includes thermal steps
    };
    // The fluid a joint holds is c = V (s + p / K), a volume at zero
    // pressure (fluid/FluidPassSupport.h); the passes below keep it: a
    // change of V or K re-expresses it as p and s. What crosses the
    // network's edges is booked in balance_.
    //
    // Stable step of the explicit update. Per joint: referenceAperture_ =
    // aperture_, a zero averageLength_ becomes (mean end size factor) x
    // fluid resolution / 2, V = A w (A the storage area,
    // fluidpass::storageArea); with sum C = unitRate_ > 0 and
    // K = springValue() x w (the fluid's bulk modulus when that is 0):
    //   timeStep_  = factor x min V / (K sum C) / 1.2
    //   timeStep1_ = factor x min V / (Kfluid sum C) / 1.2
    // both at most the model's maximum fluid step; explicitTimeStep_ =
    // min V / (K sum C) / 1.2 at most that step (the factor's step without
    // the factor); unitRate_ and maxRate_
    // are consumed (zeroed). compressibilityDiagnostic_ = rho 5 g timeStep1_
    // Kfluid max(maxRate_ / V) (g = 1e-7 without gravity). Under a process
    // domain the steps and the advection step are the minima, the
    // diagnostic the maximum over all processes. Returns timeStep1_.
    double computeTimeStep();
    // computeTimeStep as a phase of the step's front: its blocks, then
    // finishTimeStep (the network's steps; returns timeStep1_).
    JointBlocks::Phase beginTimeStep();
    double finishTimeStep();
    std::shared_ptr<TimeStepRun> timeStepRun_;
    // The explicit steps one fluid step spans, timeStep_ /
    // explicitTimeStep_: the fluid time-step factor, less where the maximum
    // fluid step bounds timeStep_; 1 before the first time-step pass.
    double explicitStepSpan() const;
    // The joints' bulk factors (FJoint::springValue, Pa/m) in joint order,
    // taken once as a fluid step starts: no pass of the step changes a
    // spring's, and each pass would otherwise walk to every joint's spring
    // side record. The joint passes read stepBulkFactors; null when none
    // are taken or the joints changed since (the passes then read the
    // springs). ModelCycle::fluidStep takes and drops them.
    void takeStepBulkFactors();
    void dropStepBulkFactors() { bulkFactorsTaken_ = false; }
    // takeStepBulkFactors' blocks, as a phase of the step's front.
    JointBlocks::Phase beginBulkFactors();
    bool frontOnPool_ = false; // see frontPoolBound
    const double* stepBulkFactors() const {
        return bulkFactorsTaken_ && stepBulkFactors_.size() == fjoints_.size() ? stepBulkFactors_.data() : nullptr;
    }
    // unitRate_ and maxRate_ of every open joint = 0.
    void resetRateAccumulators();
    // resetRateAccumulators' blocks, as a phase of the step's front.
    JointBlocks::Phase beginRateReset();
    // Pressure and volume update over dt = timeStep_ (x the step multiplier
    // with multiplierOption, which also divides the modulus by it). A free
    // joint takes c' = c + (Q + I - m) dt, Q = flowRate_ (its pipes' net
    // inflow less Carter leak-off), I = injectionRate_, m its matrix
    // leak-off rate (with matrix flow), and holds c' at its modulus: full
    // at p = K (c' / V - 1) when c' fills it (or, with a cavitation
    // pressure, when it was full), else at zero pressure with saturation
    // c' / V. A group member takes its group's pressure and gives off m.
    // The aperture is the mechanics' (the contact laws), not changed here.
    // A joint asked for more than it holds is left empty and the rest is
    // counted in shortfall_. With the fluid time-step factor above 1 the
    // implicit solve has moved the pipes' fluid: only m is taken here.
    // balance_ books I dt, the Carter and the matrix leak-off. Proppant and
    // second-fluid changes of the flow pass are folded in (with a borehole
    // network, not in initialisation). Joints on cluster springs without an
    // upstream link look for one afterwards, in sequence order. With
    // mechanicalCoupling (not in initialisation) the spring's fluid pressure
    // (matrixPressureRef()) follows the joint. Sets advectionTimeStep_ = advection
    // factor / 1.2 x the smallest local advection step.
    void updatePressures(const StepOptions& options, bool mechanicalCoupling, bool initialisation,
                         bool multiplierOption);
    // advectionTimeStep_ = factor / 1.2 x the smallest local advection step
    // 1 / (|Q| / V + h / (c rho w)) over the open non-wellbore joints with
    // aperture; 1e50 / 1.2 x factor when none gives a step.
    void computeAdvectionTimeStep(double factor);
    // Flow passes of the run, counted by the fluid step driver (substeps
    // included); decides when groups dissolve.
    int32_t fluidStepCount_ = 0;
    // What entered and left the network's fluid (m3, saved with the state).
    // In a split run each process keeps the terms of the joints it owns,
    // and every process books the terms of all of them (bookBalance,
    // bookRestFill): each holds the network's balance, the one-process bits.
    FluidBalance balance_;
    // Adds a pass's terms to balance_, each sum rounded once; in a split run
    // the terms of every process (collective). The terms are emptied.
    void bookBalance(FluidBalanceTerms& terms);
    // Pore fluid drawn from the matrix by new cracks (m3), kept exactly
    // until bookRestFill books it.
    FixedSum drawnTerms_;
    // Fluid the updates were asked to take from joints beyond what they
    // held (m3, since the network was built; not saved): 0 unless the step
    // is too long for the network. In a split run booked by the joint's
    // owner, as balance_ is: shortfallTerms_ holds this process's terms
    // exactly, shortfall_ their sum rounded once.
    FixedSum shortfallTerms_;
    double shortfall_ = 0.0;
    // The fluid the rock lent the joints a step held open beyond their
    // faces' opening (CrackJointCoupling::followOpening), in units of
    // restFillUnit m3 so that the workers' sum is the same at any thread
    // count; bookRestFill moves it and drawnTerms_ into balance_ as pore
    // fluid drawn, in a split run those of every process (collective: once
    // a mechanical step on every process).
    static constexpr double restFillUnit = 1e-18;
    std::atomic<int64_t> restFill_{0};
    void bookRestFill();
    // Set when createFJoint adds a joint; the fluid step driver recomputes
    // the stable step (and gives the joint its volume) before the next
    // pressure update, and computeTimeStep clears it.
    bool jointsAdded_ = false;
    // Set by createFJoint, cleared by populateGrowth.
    bool populateDue_ = true;
    // The terms V (s + p / K) of the open joints held here (K divided by
    // the step multiplier when its option is on), summed exactly; in a
    // split run of the joints this process owns, so that the terms of
    // every process count each joint once. heldVolume: their sum rounded
    // once.
    FixedSum heldVolumeTerms() const;
    double heldVolume() const { return heldVolumeTerms().value(); }
    // Which joints book into balance_ in a split run (1 where this process
    // owns the joint; its copies on other processes book nothing), filled
    // anew for each pass; null in a single process: every joint books.
    const uint8_t* markBookingOwners();
    std::vector<uint8_t> bookingOwners_;
    // The step of the fluid passes: timeStep_ x the step multiplier with its
    // option on; the model time advances by it.
    double stepLength(const Global& model) const;

    // ---- Implicit pressure solver (FluidJointImplicitStep.cpp) ----
    // Point-Jacobi solve of the balance of every free joint
    //   (V / K) (h' - h) / dt = (1 - theta) Q + theta sum C (h'_j - h') + I - g
    // with theta = 1 (backward Euler: every mode decays by 1 / (1 + K dt
    // lambda / V), without ringing at any step) when the criterion is
    // positive, and theta = 1/2 (Crank-Nicolson) when it is 0, a fixed
    // number of sweeps, which stays stable (with one sweep up to about twice
    // the explicit step) only at the half weights; h = p + rho g z (the
    // model's gravity as stored, rho mixed by the second-fluid share), Q the
    // pipes' net inflow of the flow pass at the old heads (flowRate_ + g), g
    // the joint's Carter leak-off rate, I the injection rate,
    // C the pipes' stored conductances times W = (3 - 2 s) s^2, s the
    // saturation of the end the flow pass drew from (the fuller one where
    // it carried nothing; 1 between full joints), the same for both ends so
    // that the matrix stays symmetric, K as in the explicit update
    // (divided by the multiplier with multiplierOption) and dt = timeStep_
    // (x the multiplier). Visited joints: not ghost, open, not wellbore.
    // Unknowns are the free joints with referenceAperture_ > 0, volume_ > 0
    // and no group; every other visited joint (fixed pressure, grouped at
    // its group's pressure, wellbore, empty) is held at its current head,
    // which enters its neighbours' sums. The sweeps use the pipes that are
    // open, permeable, not between two wellbore joints and not drawing from
    // a dry end in the flow pass (Pipe::fromDryEnd_). Apertures are the
    // mechanics'.
    //
    // Set-up (once per substep): heads, c = theta K dt / V, source
    // ((1 - theta) Q + I - g) c / theta + h, ffactor_ = K /
    // referenceAperture_.
    void setUpImplicitStep(bool multiplierOption);
    // neighbourSum = sum C h_j and unitRate_ = sum C of every unknown over
    // its swept pipes, each joint summing its own pipes in pipe order (no
    // locks; the same sums at any thread count).
    void sumImplicitNeighbours();
    // h' = (neighbourSum c + source) / (unitRate_ c + 1) on every unknown
    // (its pressure is left for finishImplicitStep); both sums cleared.
    // Stores the largest |(h' - h) / h| (old heads of 0 not counted) as the
    // model's implicitRelativeChange. True when |criterion| >= that change
    // on every process (MPI_MIN of the flag over MPI_COMM_WORLD in a split
    // run: all ranks take one branch).
    bool updateImplicitHeads();
    // The fluid of every unknown after the sweeps, from the balance above
    // with the fluxes of the final heads, each swept pipe's term the
    // negative of its other end's: c' = c + dt ((1 - theta) Q + theta
    // sum C W (h_j - h) + I - g), with the solve's W; the joint holds c' at its modulus
    // (fluidpass::holdFluid), so its pressure is h' - rho g z when the
    // sweeps converged and the joints stay full. Books I dt and g dt in
    // balance_ (a negative c' in shortfall_). Exact whatever the iteration
    // count; stable where the sweeps bring the heads near the balance (a
    // fixed sweep count, at the half weights: with one sweep up to about
    // twice the explicit step V / (K sum C)).
    void finishImplicitStep(bool multiplierOption);
    // The cavitation floor as a constraint of the solve: a joint that is not
    // full is held at its floor head, -pc + rho g z (pc the cavitation
    // pressure, at most K / 2), while the fluid it ends with stays below
    // what fills it at the floor; one that would end above becomes an
    // unknown from the fluid it holds (old head K (c / V - 1) + rho g z), an
    // unknown whose head ends below the floor is held there. True when a
    // joint changed sides on some process (the solve is then repeated).
    bool applyCavitationFloor(bool multiplierOption);
    // Point-Jacobi cuts the error of a sweep by at most q = max c S / (c S +
    // 1) (S = sum C of a joint's swept pipes): with large steps q nears 1
    // and the sweeps stall above the balance while their change already
    // passes the criterion. True when q^maxIterations > |criterion|, i.e.
    // the sweeps cannot be relied on; needs the neighbour sums
    // (sumImplicitNeighbours).
    bool sweepsCannotConverge() const;
    // Preconditioned conjugate gradients on the same balance, multiplied by
    // 1 / c (symmetric positive definite: diagonal 1 / c + S, -C to every
    // unknown neighbour, held neighbours' heads on the right side),
    // preconditioned by its diagonal, from the current heads and neighbour
    // sums. Iterates while fewer than the minimum iterations ran, or fewer
    // than the maximum and the largest |z / h| (z = r / diagonal, the change
    // one more sweep would make) is above |criterion|; every dot product is
    // summed per fixed block and the blocks in order, so the heads are the
    // same at any thread count. Stores the last |z / h| as
    // implicitRelativeChange; returns the iteration count; unitRate_ cleared.
    int32_t solveImplicitByConjugateGradients();
    // One substep's solve: set-up, then sweeps while fewer than the minimum
    // iterations ran, or fewer than the maximum and not converged (an
    // unconverged solve is accepted), or conjugate gradients where the
    // sweeps cannot converge (sweepsCannotConverge), then
    // finishImplicitStep, whose fluxes of the final heads keep the fluid
    // exactly either way. Stores and returns the iteration count (the
    // model's implicitIterations). In a split run the copies of other
    // processes' joints take their owners' sums and iterate through the
    // fluid-joint exchanges, and sums over the joints are taken over all
    // processes: the heads are those of one process.
    int32_t solveImplicitPressures(bool multiplierOption);
    // Per joint of fjoints_ during a split run's solve: 1 where this
    // process owns it; null outside a solve and in a single process.
    const uint8_t* implicitOwned() const;

    // ---- Flow totals and cluster sums (FlowTotals.cpp) ----
    // Over the open non-ghost joints: totalVolume_ = the volumes of joints
    // with at least two pipes and 0 < p < 2e7 Pa; totalInflow_ (<= 0) and
    // totalOutflow_ (>= 0) = the net flows of the fixed-pressure joints.
    // Fracture flow only: the matrix boundary flows stay in matrixInflow_
    // and matrixOutflow_. Returns the imbalance |I + O| / max(|I|, O), 0
    // when both are 0, 1 when only one is. Per process, not reduced: the
    // totals are the exact sums of this process's terms, which stay in
    // the *Terms_ sums for the histories to add over the processes.
    double computeFlowTotals();
    // computeFlowTotals, then the imbalance of the whole network: in a split
    // run that of every process's fixed joints (collective), the same on
    // every process and the one-process value.
    double computeModelFlowImbalance();
    // Each cluster's volume_, volumeInc_ (volume - oldVolume), propVolume_
    // and placedProppant_ (joints wider than threshold, m) from the owned
    // open joints attached to it, summed over all processes (collective
    // under a process domain). Exception for a joint whose cluster is not
    // in the lattice's cluster list.
    void updateClusterVolumes(double threshold);
    // clusterSums_ holds slotCount x clusters zeroed sums, rebuilt whenever the
    // slot count or the cluster list changed.
    void resizeClusterSums(const std::vector<Clust*>& clusters, size_t slotCount);
    // fluidJointCount_ of every cluster = its owned path-set members,
    // summed over all processes.
    void countClusterFluidJoints();
    // Group number (the members' aux value), pressure (dt S_q + S_pv) / S_vm, fluid
    // fraction and proppant concentration of every group; dt = timeStep_ (x
    // the multiplier with multiplierOption, which divides the modulus too).
    // A group without volume keeps its values.
    void updateGroupAverages(const Global& model, bool multiplierOption);
    // Every group keeps, in order, the members not in removed.
    void removeJointsFromGroups(const std::set<const IFJoint*>& removed);

    double totalInflow_ = 0.0;  // m3/s
    double totalOutflow_ = 0.0; // m3/s
    double totalVolume_ = 0.0;  // m3
    FixedSum totalInflowTerms_, totalOutflowTerms_, totalVolumeTerms_;
    double matrixInflow_ = 0.0;                        // m3/s, last matrix sub-step
    double matrixOutflow_ = 0.0;                       // m3/s
    std::vector<std::vector<ClusterSum>> clusterSums_; // per block of joints, per cluster
    // Per block of joints, in the deterministic modes: the terms of the
    // cluster sums (updateClusterVolumes, takeClusterVolumeChanges).
    std::vector<std::vector<SlotTerm>> blockTerms_;
    std::vector<double> clusterSendBuffer_;    // 4 per cluster
    std::vector<double> clusterReceiveBuffer_; // 4 per cluster and process
    JointBlocks jointBlocks_;
    // Finer fixed blocks for the implicit solve's passes where a worker
    // team shares them out (their results do not depend on the plan; the
    // fluid they book is summed exactly).
    static constexpr uint64_t solveBlock = 64;
    JointBlocks solveBlocks_{solveBlock};
    // Finer fixed blocks for the passes of a step's front (bulk factors,
    // leak-off, the flow pass's pipes and joints, the time step), whose
    // results do not depend on the plan. They take the pool from
    // frontPoolFrom elements while frontOnPool_ is set, which only a caller
    // outside any pool region sets (FluidStepRun::begin); off, they stay on
    // the calling thread below JointBlocks::serialBelow, as the fluid work
    // beside the force pass needs (the pool is not reentrant).
    static constexpr uint64_t frontBlock = 32;
    static constexpr uint64_t frontPoolFrom = 64;
    JointBlocks frontJointBlocks_{frontBlock};
    JointBlocks frontPipeBlocks_{frontBlock};
    uint64_t frontPoolBound() const { return frontOnPool_ ? frontPoolFrom : JointBlocks::serialBelow; }
    std::vector<double> stepBulkFactors_; // see stepBulkFactors
    bool bulkFactorsTaken_ = false;
    std::vector<uint8_t> implicitOwned_; // see implicitOwned
    // Whether the solve under way is split over processes: a process may
    // hold no joints (implicitOwned_ empty) yet takes part in every exchange.
    bool implicitSplit_ = false;
    void markImplicitOwners();
    // Per block of joints: joints on cluster springs still without upstream.
    std::vector<std::vector<FJoint*>> upstreamCandidates_;
    // Per block of joints, for one conjugate-gradient solve: its moving
    // unknowns in joint order with their diagonal, and for an own one the
    // weights C W of its swept pipes to moving neighbours, in pipe order
    // (row k's links end at linkEnd, start at row k - 1's).
    // residual, product and preconditioned are the row's r, A d and z = r /
    // diagonal while the solve runs.
    // In one process the solve keeps d and h of the rows in two arrays in
    // row order (all blocks' rows in block order, a block's from first on),
    // so that the product reads its neighbours' d side by side (a link's
    // otherRow) rather than in the joints, which lie apart in memory; the
    // heads go back to the joints once it ends. A split run keeps them in
    // the joints, where the copies' exchange reaches them.
    struct ConjugateRow {
        FJoint* joint;
        double diagonal;
        uint32_t linkEnd;
        bool own;
        double residual;
        double product;
        double preconditioned;
    };
    struct ConjugateLink {
        double weight;
        const FJoint* other;
        uint32_t otherRow = 0;
    };
    struct ConjugateRows {
        std::vector<ConjugateRow> rows;
        std::vector<ConjugateLink> links;
        uint32_t first = 0;
    };
    std::vector<ConjugateRows> conjugateRows_;
    std::vector<double> conjugateDirections_, conjugateHeads_;
    // Per block, its partial dot product: every pass writes each block's
    // before the sum reads it, so the array is kept rather than cleared
    // each solve.
    std::vector<ExactSum> conjugateDots_;
    // Per block of the solve's plan, for one solve: its unknowns in joint
    // order (visited, not held by a group, a boundary or emptiness), each
    // with the weights C W of its swept pipes and their other ends in pipe
    // order (row k's links end at linkEnd, start at row k - 1's), and
    // sum C W as unitRate_ takes it. Neither the unknowns nor their swept
    // pipes and weights change while a solve runs: its first neighbour sums
    // list them, and its other passes walk the lists instead of every
    // joint's pipes. sweptPlan_ is the plan they follow, null until listed.
    struct SweptRow {
        FJoint* joint;
        uint32_t index; // in fjoints_
        uint32_t linkEnd;
        morvel::CompactAccumulator unitRate;
    };
    struct SweptLink {
        double weight;
        const FJoint* other;
    };
    struct SweptRows {
        std::vector<SweptRow> rows;
        std::vector<SweptLink> links;
    };
    std::vector<SweptRows> sweptRows_;
    const JointBlocks* sweptPlan_ = nullptr;
    size_t sweptBlocks_ = 0;
    // The lists of the solve under way, made by a pass over the joints
    // where they are missing or follow another plan.
    void listSweptRows();

    // ---- Cluster boundary pipes and fines plugging (PipeClusters.cpp, ProppantFines.cpp) ----
    // Once per model initialisation, after the clusters know their inside
    // joints: every non-ghost pipe with an end inside a cluster of kind 0
    // takes that cluster (fjoint1_'s first; a joint listed by several
    // clusters belongs to the last); a pipe with exactly one end inside is a
    // boundary pipe of it and counts in its pipeCount_ (reset first). A pipe
    // with both ends inside has no boundaryCluster_; links of a pipe with no
    // end inside stay, except those into a recounted cluster, which are
    // cleared. Counts are per process (ghost pipes not counted).
    void assignPipeClusters();
    // Plugs joints of active clusters with fines, smallest aperture first,
    // until the requested volume (m3) is exceeded.
    // A joint is skipped when it is plugged already, not owned here, has no
    // cluster, or its cluster is inactive, closed by plugging balls (every
    // perforation, at least one) or has no budget left (finesVolume_ <=
    // placedFines_). Each plugged joint adds its volume to its cluster's
    // placedFines_; the joint that crosses the limit is still plugged.
    // Under a split run the eligible joints of all processes are walked as
    // one list in the same order on every process (collective): the volume
    // is placed once in total, every process's cluster copies take all of
    // it, and the totals are returned (proppantFinesText reports them).
    // Exception for a joint whose cluster is not in the lattice's cluster
    // list under a split run.
    FinesPlacement applyProppantFines(double requested);

    // ---- Save state (FluidJointArchive.cpp) ----
    // The fluid network's section of the state file, stored or restored by
    // ar's flag: the container values, the fluid table, the cell space, the
    // joint and pipe records (FJoint, Pipe), one link record per joint (from
    // minor 4), the sink record (from minor 31), the groups and the fluid
    // balance (from minor 37; rank 0's in a split run). model gives
    // the lattice (springs by id), the kernel output and the description
    // (sink switch). idMap (seq -> joint) is refilled by a restore, for the
    // cluster relink. Run on a new, empty network to restore.
    //
    // A restore checks every count against the bytes left and every number
    // against the restored tables: Exception for a pipe number of a link
    // record that names no restored pipe ("Cannot remap connected Pipe
    // seq=%1 for Fuid Joint seq=%2"), an upstream or pipe end naming no
    // restored joint, repeated joint or pipe numbers, a group member naming
    // no joint. A joint whose spring the lattice section did not restore is
    // kept without spring and inactive, and the count of such joints is
    // reported as information. Groups come back in their stored order.
    //
    // Split run (an initialised process domain): collective, every process
    // calls it. Storing, each process hands over the joints it owns and the
    // pipes with an end it owns; rank 0 writes them in ascending global id
    // (pipes in ascending pair of joint ids, a pipe on a box boundary once),
    // numbered by their position in the file, with every reference (spring:
    // the lattice's savedSpringIds, -1 when absent; pipe ends, upstream,
    // link pipes, group members) rewritten to file positions; references
    // without a file position become -1 or are dropped. The layout is the
    // single-process one, and so are the bytes when container order, seq
    // and global order agree. Only rank 0's groups are written. Restoring,
    // every process reads the whole section and keeps the joints of its own
    // and its neighbours' boxes whose spring it holds, and the pipes with
    // both ends kept that the box widened by the ghost layer touches; they
    // are registered with the domain (local number -> file position), seq_
    // is the local number, links resolve through the domain, the domain
    // shrinks the network and every joint gets its spring again. Records
    // must be numbered by position; a number outside the section's counts
    // is a damaged file. A failure on one process (the domain's maps, a
    // damaged record, a write) ends the call with an Exception on every
    // process, never a hang in a collective call.
    void archive(Archive& ar, Global& model, const ModelData& description, QHash<int64_t, FJoint*>& idMap);
    // Rank 0 after saving the network of a split run: the number in the
    // state file of the joint with global id g; -1 when the file does not
    // hold it (and on other processes).
    int64_t savedJointNumber(int64_t g) const {
        const auto it = savedJointIndex_.find(g);
        return it == savedJointIndex_.end() ? -1 : it->second;
    }
    // The console engine's count for its summary (saved with the run values).
    // In a split run delivered and lastRate are this process's share (the
    // rank order sum is the network's); the initial values are the whole
    // network's on every process.
    FluidMeterRecord meter_;
    // The section's last item (from minor 37): the fluid-step count, the
    // new-joint flag, the meter's flag, then runValues() as an int32
    // count and as many doubles. A reader takes the values it knows and
    // skips the others; values an older file lacks keep theirs. A new
    // cumulative value of the network is one more entry at the end of
    // runValues().
    void archiveRunState(Archive& ar);
    std::vector<double*> runValues();
    // The records of a split run's store, gathered to rank 0 (defined with
    // archive).
    struct SplitStore;
    // Returns the joint count afterwards.
    int32_t archiveFJoints(Archive& ar, Global& model, SplitStore* split);
    void archivePipes(Archive& ar, Global& model, SplitStore* split);
    // The pipe numbers of the restored joints' link records, per joint in
    // the order of fjoints_, from the link records' restore to the remap.
    using RestoredPipeNumbers = std::vector<std::vector<int64_t>>;
    void archiveLinks(Archive& ar, const QHash<int64_t, FJoint*>& idMap, SplitStore* split,
                      RestoredPipeNumbers& numbers);
    // Every joint's pipe set from its numbers (none for a joint beyond them).
    void remapPipeLinks(const RestoredPipeNumbers& numbers);
    // Split-run restore, after remapPipeLinks: the domain's shrink, then
    // every joint's spring from the domain's spring map (Exception "Spring
    // map conversion from global to local is invalid when restoring FJ!"),
    // and the joint and pipe counts as information.
    void shrinkRestoredNetwork(Global& model);
    void archiveSinkState(Archive& ar, const ModelData& description);
    // Split run (domain given): members go as file positions, rank 0's
    // groups only; a restored member held by another process is left out.
    void archiveGroups(Archive& ar, const QHash<int64_t, FJoint*>& idMap, morvelxd::IMPIDomain* domain,
                       const SplitStore* split);
    // After the borehole section of a restore: the restored cluster ids of
    // pipes (cluster and boundary cluster, the latter always the pipe's own
    // cluster), then of joints, resolved against clusters; an id naming no
    // cluster leaves no cluster.
    void relinkPipeClusters(const std::vector<Clust*>& clusters);
    void relinkFJointClusters(const std::vector<Clust*>& clusters);
    // Bytes of every joint's record and link record.
    int64_t localRecordBytes() const;
    // The key of a pipe in a split run: the domain's pair id of the cell
    // keys of its two joints' positions, in pipe order; -1 with an end
    // missing.
    static int64_t pipeKey(const morvelxd::IMPIDomain& domain, const Pipe& pipe);
    // Steps of archive: items 1 to 11; the restored joints by seq_
    // (Exception for a repeated one); the split run's packing and gathers
    // (collective); rank 0's writing of the gathered records; the split
    // restore of joints, pipes and links.
    void archiveHeader(Archive& ar);
    void fillIdMap(QHash<int64_t, FJoint*>& idMap) const;
    void prepareSplitStore(SplitStore& split);
    // Rank 0: the gathered joints and pipes in the order one process holds
    // them (Exception for a damaged record).
    void orderGathered(SplitStore& split);
    int32_t storeGatheredFJoints(Archive& ar, Global& model, SplitStore& split);
    void storeGatheredPipes(Archive& ar, SplitStore& split);
    void storeGatheredLinks(Archive& ar, SplitStore& split);
    int32_t restoreSplitFJoints(Archive& ar, Global& model, SplitStore& split);
    void restoreSplitPipes(Archive& ar, Global& model, SplitStore& split);
    void restoreSplitLinks(Archive& ar, SplitStore& split, RestoredPipeNumbers& numbers);
    // Stored joint and pipe counts of a split run's restore.
    int64_t storedFJointCount_ = 0;
    int64_t storedPipeCount_ = 0;
    // Joints restored without a spring (see archive).
    int32_t springlessRestored_ = 0;

    // ---- Simplified toughness-dominated regime (SimplifiedClusterPressures.cpp, SimplifiedProppant.cpp,
    //      SimplifiedVolumeBalance.cpp) ----
    // Passes over the open joints (pipes) this process owns, in fixed
    // blocks; see fluid/SimplifiedLogic.h for the regime.
    //
    // Start of the stage balance: every joint's balanced volume = its
    // volume, so that the fracture volumes present at the start are the
    // balance's baseline, not a change.
    void startVolumeBalance();
    // The fracture volume change (m3) of every cluster whose flag in booked
    // (by list index) is set: the sum of volume_ - balanced volume over the
    // joints counted in its volume (updateClusterVolumes' rule), each of
    // which then books its volume. A joint that joins a cluster adds what
    // it gained since the start (all of it for a crack opened since); the
    // joints of other clusters keep what they have not booked. One entry
    // per cluster of the list, summed over all processes (collective in a
    // split run); the same bits at any thread count.
    std::vector<double> takeClusterVolumeChanges(const std::vector<char>& booked);
    //
    // Joints of an active cluster: in its path set the cluster pressure;
    // otherwise, unless the cluster is fully plugged, the ramped cluster
    // pressure minus its perforation drop (SimplifiedLogic::rampPressure at
    // the model time and dt). Joints of a fully plugged cluster keep theirs.
    void setClusterPressures(double dt);
    // Approximate gradient for the joints of cluster outside its path set,
    // from the upstream joint u (looked for first, in sequence order, where
    // missing) when u has an upstream of its own or is in the path set:
    //   p = p_u - min(drop, 0.99 p_u),  drop = 12 mu v L / w^2
    // (mu the current fluid's viscosity, v the cluster's average front
    // velocity, w the mean aperture, L the joint distance; x 50 for a joint
    // plugged with fines; + the perforation drop next to the path set),
    // ramped, then moved at most 100 |stage.pressureIncrement| from the
    // joint's pressure. A zero p_u leaves the joint alone; without such an
    // upstream the joint loses its link and its pressure becomes 0. Every
    // joint reads the pressures of before the pass, so the result does not
    // depend on the thread count. stage.buktVol += the path set's volume
    // (m3, summed over all processes; collective in a split run). Ramp
    // steps use timeStep_.
    void propagateClusterPressure(StageRecord& stage, Clust& cluster);
    // Proppant along the pipes between two joints of cluster (open, not
    // ghost, permeable) towards the lower-pressure end t (the second end on
    // a tie), except into the path set:
    //   Q = w^3 f (p_v - p_t) / (12 mu) + (z_t - z_v) v_s w h
    // (f the regime's fluid velocity factor, v_s the Stokes settling
    // velocity when negative, h the hindered-settling factor); the volume
    // Q dt c moves when the receiving joint takes proppant (no pack stress,
    // below the maximum and the giver's concentration, wider than Dp B,
    // neither joint plugged with fines), at most half the giver's proppant.
    // It goes into both joints' proppantExchange per unit volume, each
    // joint adding its own pipes' shares in pipe order after the pipes (no
    // locks; the same sums at any thread count); what leaves the path set
    // is added to proppantOut
    // (m3, summed over all processes; collective in a split run). dt =
    // timeStep_. A pipe with an end of no volume, or a fluid without
    // viscosity, moves nothing.
    void transportClusterProppant(Clust& cluster, double& proppantOut);
    // Without the approximate gradient first proppantExchange = the
    // cluster's stagePropConcInc_ on joints of an active cluster at least
    // thresholdAperture (m) wide, else 0. Then, while the regime is active,
    // every joint of an active cluster takes max(0, c + proppantExchange)
    // (path-set joints with the gradient: max(0, their cluster's bucket
    // concentration)) and its exchange is cleared.
    void applyProppantExchange(double thresholdAperture, bool approximatePressureGradient);
    // propagateClusterPressure's result per joint, applied after the pass.
    struct GradientResult {
        double pressure = 0.0;
        int8_t action = 0; // 0 keep, 1 set pressure, 2 set pressure and drop the upstream link
    };
    std::vector<GradientResult> gradientResults_;
};

} // namespace morvellattice
