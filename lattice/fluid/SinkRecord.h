#pragma once
// The sink of the fluid network: a cylinder (or point) of the model where
// the network drains at a fixed pressure, and the sums of what flows into
// it. Its joints are the sink joints (state bit 25) and their neighbours
// (bit 27). It goes from pending to active once; an active sink stays
// active.
//
// The same record serves as a per-thread sum of the heat pass.

#include "worrin/Accumulator.h"

#include <unordered_set>
#include <vector>

namespace morvellattice {

class Archive;
class FJoint;
class ModelData;

struct SinkRecord {
    static constexpr uint32_t sinkJointBit = 1u << 25;
    static constexpr uint32_t sinkNeighbourBit = 1u << 27;

    bool active = false;
    bool pending = true;            // waits for activation
    morvel::Accumulator energy;     // J carried into the sink
    morvel::Accumulator power;      // W of the last thermal step
    double flowRate = 0.0;          // m3/s into the sink joints
    double temperature = 0.0;       // flow-weighted, then mean, temperature of that inflow (C)
    double thresholdPressure = 0.0; // Pa
    double pressureSum = 0.0;       // Pa, over the joints while inactive
    // The model's joints, each counted by the process that owns it; negative
    // until counted (FluidJoint::sinkPostStep; not in the state file).
    double jointCount = -1.0;
    std::unordered_set<FJoint*> joints; // not owned

    // The joints in ascending sequence number, so that sums over them do
    // not depend on the set's hash order.
    std::vector<FJoint*> orderedJoints() const;

    // thresholdPressure = "sink constant pressure" x 6894.757 (field units)
    // or x 1e6; true when "sink set fixed boundary" is set and the mean of
    // pressureSum over jointCount joints (0 for none) exceeds it.
    bool thresholdReached(const ModelData& model);
    // pressureSum / jointCount, 0 without joints.
    double meanPressure() const;

    // From state minor version 31: energy, flowRate; above 31 power; above
    // 32 temperature; nothing below 31. From 37 the whole state of energy
    // and power (Archive::archiveAccumulatorState), active, pending,
    // thresholdPressure and pressureSum. A restore sets active to "sink
    // active", or to the stored active flag from 37 when that is set.
    void archive(Archive& ar, int32_t minorVersion, const ModelData& model);
};

} // namespace morvellattice
