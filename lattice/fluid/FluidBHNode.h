#pragma once
// One node of a flow borehole: the wellhead (head) carrying the well's
// boundary condition, or a point along the well feeding a perforation
// cluster. Owned by its FluidBorehole; the cluster belongs to the lattice.
//
// Values are SI (m, Pa, m3/s). A head is rate-controlled unless created as
// a pressure boundary; it carries either that pressure, a constant rate, or
// the well's injection schedule (rows kept as entered, in the model's unit
// system, scheduleInFieldUnits_ telling which). A cluster node carries its
// initial pressure. The flow values start at 0.

#include "fluid/IFluidBHNode.h"
#include "model/WellRecords.h"

#include "gorsk/Vector.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace morvellattice {

class Clust;
class FluidBorehole;

class FluidBHNode final : public IFluidBHNode {
public:
    // schedule: copied when not null and not empty, else the node has none.
    FluidBHNode(int32_t id, const DVect3& position, bool pressureControlled, const QString& name, double pressure,
                double rate, const std::vector<InjectionRate>* schedule, bool scheduleInFieldUnits, Clust* cluster);
    FluidBHNode(const FluidBHNode&) = delete;
    FluidBHNode& operator=(const FluidBHNode&) = delete;

    // The cluster the node is bound to; null while unbound.
    Clust* getKey() const { return cluster_; }
    void bind(Clust* cluster) { cluster_ = cluster; }
    // The borehole that owns the node; null before it is appended.
    FluidBorehole* borehole() const { return borehole_; }

    // IFluidBHNode
    DVect3 getPosition(bool fieldUnits) const override;
    double getPressure(bool fieldUnits) const override;
    double getFlowRate(bool fieldUnits) const override;
    double getProppantConcentration() const override { return proppantConcentration_; }
    const IFluidBHNode* getNext() const override { return next_; }
    const Clust* getCluster() const override { return cluster_; }

    int32_t id_;
    FluidBHNode* next_ = nullptr;
    FluidBorehole* borehole_ = nullptr;
    DVect3 position_;
    bool rateControlled_;
    QString name_;
    double pressure_;  // a pressure head's boundary pressure, a cluster node's initial pressure
    double fixedRate_; // a rate-controlled head's constant rate
    Clust* cluster_;   // not owned
    std::unique_ptr<std::vector<InjectionRate>> schedule_; // a scheduled head's rows, else null
    bool scheduleInFieldUnits_;
    double clusterPressure_ = 0.0;
    double clusterRate_ = 0.0;
    double proppantConcentration_ = 0.0;
};

} // namespace morvellattice
