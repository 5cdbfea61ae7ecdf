#pragma once
// One well of the borehole flow network: a chain of flow nodes from the
// wellhead (the head, node 0) along the well, and the parallel chain of
// segments, segment k joining node k-1 and node k. Owns both; built once at
// model initialisation (or by a restore) and never edited afterwards.
//
// The wellbore flow (fluid/WellboreFlow.cpp, fluid/ClusterInjection.cpp)
// moves the head's rate to the clusters of the nodes of the current stage
// (FluidBHNode::isInCurrentStage against the head): an equal split first,
// then at every fluid sub-step a relaxation toward the shares that make the
// well pressure at each cluster equal to the cluster's mean fluid pressure.
// The proppant and the second fluid travel with that flow from node to node
// and mix with the clusters' fluid joints (fluid/WellboreProppant.cpp).
// Rates m3/s, pressures Pa, times s.
//
// Runs on the thread that drives the model. In a split run every process
// holds the whole network and runs the same boreholes in the same order, so
// the collective calls match.

#include "fluid/IFluidBorehole.h"
#include "model/WellRecords.h"

#include "gorsk/Vector.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class Clust;
class FluidBHContainer;
class FluidBHNode;
class Lattice;
class FluidBHSegment;
class ModelData;

class FluidBorehole final : public IFluidBorehole {
public:
    // The stage name while the head's schedule has not started.
    static constexpr const char* inactiveStageName = "&&&--This--Borehole__is__Inactive___";

    // What the wellbore flow reads of the model at one sub-step.
    struct FlowContext {
        double time = 0.0;             // simulation time, s
        double behaviorIndex = 1.0;    // n of the current fluid
        double bulkModulus = 0.0;      // of the current fluid, Pa
        bool secondFluid = false;      // the injected fluid is the network's second fluid
        bool singleFluid = true;       // the network is in single-fluid mode (or absent)
        double proppantFraction = 0.0; // pumping state's currentFraction (volume fraction)
        bool mpiOn = false;            // the run is split over processes
        double stepSpan = 1.0;         // explicit fluid steps one sub-step spans (FluidJoint::explicitStepSpan)
        morvel::IKernelOutput* output = nullptr;
    };

    // container: supplies the particle density of schedule rows (null: the
    // default 1500 kg/m3); name: the well's name, not part of the state.
    FluidBorehole(FluidBHContainer* container, double resistanceCoefficient, double radius,
                  bool applyProppantIntoClusters, const QString& name = QString());
    ~FluidBorehole();
    FluidBorehole(const FluidBorehole&) = delete;
    FluidBorehole& operator=(const FluidBorehole&) = delete;

    const QString& name() const { return name_; }

    // A new node at the end of the chain (the first becomes the head, whose
    // stage names get FluidBHNode::headStageName). stageNames: comma-separated,
    // empty parts skipped. A pressure head is not rate-controlled. pressure
    // != 0: pressureBoundary_ = pressure - reference stress (model's "override
    // min. stress reference value" in Pa, ModelInSI::Sink; 0 without model); else rate != 0: fixedRate_ = rate; else
    // non-empty rows (in SI, WellSchedules): the node's schedule (FluidBHNode::initializeInjectionSchedule). A cluster
    // counts the node as active.
    FluidBHNode* createNode(const DVect3& position, bool pressureHead, const QString& stageNames, double pressure,
                            double rate, const std::vector<InjectionRate>* rows, Clust* cluster,
                            const ModelData* model);
    // A segment from node1 to node2 at the end of the segment chain:
    // resistance = coefficient x length, each node's volume + pi a^2 L / 2.
    // Null (nothing created) for two nodes at the same position; Exception
    // for a null node.
    FluidBHSegment* createSegment(FluidBHNode* node1, FluidBHNode* node2);
    // The head's flowRate_: rate when the head has no schedule, else 0.
    void setHeadRate(double rate);
    // Clust::setActive(active) on every node's cluster; activating a
    // cluster of kind 0 without inside fluid joints raises its Exception.
    void setClustersActive(bool active);
    // Clust::setActive with lattice, except that a cluster of kind 1 or 2
    // without inside fluid joints (fed through its own well volume) is
    // switched without the inside-count check. Nothing for null.
    static void setActivity(Clust* cluster, bool active, Lattice* lattice);
    // The lattice of the model the container is bound to (null without one).
    Lattice* modelLattice() const;

    // ---- Wellbore flow ----
    // Activity and equal split of the head's rate over the nodes of the
    // current stage; sizes the work vectors.
    void initializeFlow(const FlowContext& ctx);
    // The head's rate and proppant concentration at the middle of the
    // sub-step [time, time + dt] from its constant rate or schedule, moving
    // the schedule on and switching stages.
    void calcWellboreFlowRate(const FlowContext& ctx, double dt);
    // One relaxation of the cluster shares (gradient: fluid pressure
    // gradient, Pa/m), then the injection into the clusters' joints.
    void RelaxStep(double gradient, double dt, const FlowContext& ctx);
    // Nudges each in-stage share toward the well pressure of its node, by
    // relaxationFactor_ per explicit fluid step the sub-step spans
    // (ctx.stepSpan; at most the whole relative pressure gap).
    void flowCorrection(const FlowContext& ctx);
    // Split run: every in-stage cluster's pressure summed over all processes
    // (one collective per borehole with an active node).
    void exchangeClusterPressures(const FlowContext& ctx);
    // The shares into the clusters' fluid joints over dt: injection rates
    // for kind 0, a direct pressure increment for kinds 1 and 2. A cluster
    // of kind 1 or 2 without volume (zero radius or axis) gets no increment
    // and is reported once as a warning.
    void applyClusterInjection(double dt, const FlowContext& ctx);

    // ---- Proppant and fluid-type transport (fluid/WellboreProppant.cpp) ----
    // Concentrations are volume fractions: proppant (proppantConcentration_)
    // and, outside single-fluid mode, the second fluid (fluidFraction_). The
    // head is the source: its values come from the schedule and never change
    // here.
    //
    // One sub-step of advection between consecutive in-stage nodes U -> D
    // (the head first), Q = D's flowRate_: Q > 0 moves m = min(c_U V_U / 2,
    // Q c_U dt) from U to D, Q < 0 moves max(-c_D V_D / 2, Q c_D dt) (from D
    // to U), Q = 0 nothing; into the increments (m / V), the head's excepted.
    // At most half of a node's content leaves it per sub-step. A pair with a
    // node of no volume moves nothing. Nothing with applyProppantIntoClusters_.
    void transportProppant(const FlowContext& ctx, double dt);
    // Folds each node's increments in and mixes it with its cluster's fluid
    // joints (fJointsIn_ and fJointsInOut_): c = (c_X V_X + sum c_j V_j) /
    // (V_X + sum V_j), written back into the node and every joint of both
    // lists (ghosts included); the sums count the joints this process owns,
    // added over all processes in a split run (one collective per node with a
    // cluster, in chain order). A node and cluster without any volume keep
    // their values. With applyProppantIntoClusters_ the joints take the
    // pumping fraction (and the node's fluid fraction) instead. The
    // increments end at 0.
    void mixWithClusters(const FlowContext& ctx);
    // Run start: each node with a cluster takes the volume-weighted mean of
    // its cluster's owned joints (summed over all processes in a split run,
    // one collective per node with a cluster); kept when that volume is 0.
    void pullClusterConcentrations(const FlowContext& ctx);
    // After a rebuild of the fluid network: each node with a cluster takes
    // the plain mean over all joints of both lists (ghosts included, no
    // collective), kept when there are none. The increments become 0 (the
    // fluid one only outside single-fluid mode).
    void resetConcentrationsFromClusters(const FlowContext& ctx);

    // ---- Chains ----
    FluidBHNode* headNode() const { return nodes_.empty() ? nullptr : nodes_.front().get(); }
    FluidBHSegment* firstSegment() const { return segments_.empty() ? nullptr : segments_.front().get(); }
    int nodeCount() const { return int(nodes_.size()); }
    // std::out_of_range ("invalid vector subscript") outside [0, count).
    FluidBHNode& node(int index) const;
    FluidBHSegment& segment(int index) const;
    FluidBHNode* lastNode() const { return nodes_.empty() ? nullptr : nodes_.back().get(); }

    // Restore: a node or segment with the next id, appended to its chain.
    FluidBHNode* appendRestoredNode();
    FluidBHSegment* appendRestoredSegment(FluidBHNode* node1, FluidBHNode* node2);

    // IFluidBorehole
    const IFluidBHNode* getFirstNode() const override;
    const IFluidBHSegment* getFirstSegment() const override;

    int32_t segmentCount_ = 0;
    int32_t activeNodeCount_ = 0; // nodes that feed a cluster of the current stage
    double resistanceCoefficient_;
    double relaxationFactor_ = 0.005;
    double radius_; // m
    bool applyProppantIntoClusters_;
    std::vector<double> wellPressures_; // one per node
    std::vector<double> pressureDrops_; // one per node less one
    std::atomic<int32_t> nodeIdCounter_{0};
    std::atomic<int32_t> segmentIdCounter_{0};
    QString stageName_;
    // The index of the model well it was built from (ModelData::boreholes;
    // -1 not known); not part of the state, set again from the description
    // after a restore (FluidBHContainer::assignWellIndices).
    int32_t wellIndex_ = -1;

private:
    bool inStage(const FluidBHNode& node, double t) const;
    // First node after the head in the current stage, or null.
    FluidBHNode* firstInStage(double t) const;
    void zeroRates(bool headToo);
    void deactivateAll();

    FluidBHContainer* container_;
    QString name_;
    std::vector<std::unique_ptr<FluidBHNode>> nodes_;       // chain order
    std::vector<std::unique_ptr<FluidBHSegment>> segments_; // chain order
    std::set<int32_t> reportedEmptyClusters_;               // cluster ids warned about
};

} // namespace morvellattice
