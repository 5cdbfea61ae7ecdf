#pragma once
// One node of a flow borehole: the wellhead (head) carrying the well's
// boundary condition, or a point along the well feeding a perforation
// cluster. Owned by its FluidBorehole; the cluster belongs to the lattice.
//
// Values are SI (m, Pa, m3/s; concentrations as volume fractions). A head is
// rate-controlled unless created as a pressure boundary and carries either
// that pressure, a constant rate (fixedRate_) or an injection schedule whose
// rows are already converted to SI (FluidBHNode::initializeInjectionSchedule).
// Every flow value starts at 0.

#include "fluid/IFluidBHNode.h"
#include "model/WellRecords.h"

#include "gorsk/Vector.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace morvellattice {

class Clust;

class FluidBHNode final : public IFluidBHNode {
public:
    // The stage-names entry every head carries, so that a head never matches
    // the stage of a schedule row.
    static constexpr const char* headStageName = "--Nodehead is not associated with a stage";

    // A rate-controlled node without schedule, every number 0.
    FluidBHNode(int32_t id, const DVect3& position, Clust* cluster);
    FluidBHNode(const FluidBHNode&) = delete;
    FluidBHNode& operator=(const FluidBHNode&) = delete;

    // Stage membership against head, the head of this node's borehole, at
    // simulation time t (s): every node (the head included) when the head
    // has no schedule; otherwise never the head, and no node once the
    // schedule is used up; else true when stageNames_ holds (case-sensitive)
    // the stage of the head's current row and t is not before the first
    // row's start.
    bool isInCurrentStage(const FluidBHNode& head, double t) const;

    // Replaces the schedule by rows of the model's SI schedule (s, m3/s,
    // kg/m3; WellSchedules), both concentrations / particleDensity (kg/m3)
    // into volume fractions. A gap
    // between a row's start and the end of the row before gets a filler row
    // (rate 0, empty texts) in front of it. Exception (the schedule left
    // empty) when particleDensity is not positive. Creates the list on a node
    // without one.
    void initializeInjectionSchedule(const std::vector<InjectionRate>& rows, double particleDensity);

    // stageNames_ joined with ","; set from such a text (empty parts skipped).
    QString stageNamesText() const;
    void setStageNames(const QString& text);

    // IFluidBHNode
    DVect3 getPosition(bool fieldUnits) const override;
    double getPressure(bool fieldUnits) const override;
    double getFlowRate(bool fieldUnits) const override;
    double getProppantConcentration() const override { return proppantConcentration_; }
    const IFluidBHNode* getNext() const override { return next_; }
    const Clust* getCluster() const override { return cluster_; }

    int32_t id_; // 1-based within its borehole
    FluidBHNode* next_ = nullptr;
    DVect3 position_;
    bool rateControlled_ = true;
    double pressureBoundary_ = 0.0; // the pressure given at creation minus the reference stress
    double flowRate_ = 0.0;         // arriving from upstream; on the head, the injected rate
    Clust* cluster_;                // not owned; null for none
    double fixedRate_ = 0.0;        // constant rate of a head without schedule
    double clusterPressure_ = 0.0;  // mean fluid pressure of the cluster
    double clusterRate_ = 0.0;      // leaving the well into the cluster
    double proppantConcentration_ = 0.0;
    double proppantIncrement_ = 0.0;
    double volume_ = 0.0; // half of every segment ending here, m3
    double reserved1_ = 0.0;
    double reserved2_ = 0.0;
    QStringList stageNames_;
    std::unique_ptr<std::vector<InjectionRate>> schedule_; // a head's rows, else null
    int32_t scheduleIndex_ = 0;
    double fluidFraction_ = 0.0; // share of the second fluid
    double fluidFractionIncrement_ = 0.0;
};

} // namespace morvellattice
