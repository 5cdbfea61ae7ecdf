#pragma once
// Calibration-mode record of a lattice: the platen nodes and how they move.
// Created zeroed on first use; its node list can be released on its own.

#include "gorsk/Vector.h"
#include "worrin/Accumulator.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class Global;
class IGlobal;
class NodeArray;

struct CalibrationState {
    int32_t direction = 0;      // 0, 1, 2: the platen moves along x, y or z
    double velocity = 0.0;      // m/s
    double pulsePeriod = 0.0;   // s; 0 for a constant velocity
    std::vector<int64_t> nodes; // indices into the lattice's nodes
    double platenForce = 0.0;   // N, reaction of the platens in the last law-of-motion pass
    DVect3 platenPoint;         // m, a point of the platen plane
    DVect3 platenNormal;        // unit normal of the platen plane
    // The reactions of that pass summed (twice platenForce) with the
    // reaction limit (NodeStore::reactionLimit), of this process's own
    // nodes in a split run: the calibration history adds every process's.
    morvel::Accumulator platenReaction;
    // The platen nodes of the whole model (in a split run the sum of every
    // process's own): while there are any, every process keeps its
    // reactions, the bottom's too where it holds no platen node.
    int64_t modelPlatenNodes = 0;

    // Node filter of the platen selection: true leaves the node out.
    using NodeFilter = bool (*)(const Global& model, const DVect3& position);

    // Velocity at time t (s): the platen velocity V, or with a ramp period
    // T > 0 the pulse V (1 - cos(2 pi t / T)) / 2 for t <= T and 0 after.
    double rampedVelocity(double t) const;
    // Platen nodes: every node within one resolution of the plane through
    // point with normal normal (in index order) that the filter keeps; for
    // axis 0..2 their velocity along that axis becomes prescribed (state
    // bit 16 + axis). latticeNodes: the lattice's. Collective in a split
    // run (modelPlatenNodes).
    void selectPlatenNodes(const Global& model, NodeArray& latticeNodes, int32_t axis, const DVect3& point,
                           const DVect3& normal, double velocity, double rampPeriod, NodeFilter filter);
    // Takes selected (indices into latticeNodes, in index order) as the
    // platen nodes along direction and counts the model's (collective in a
    // split run).
    void adoptPlatenNodes(NodeArray& latticeNodes, std::vector<int64_t> selected);
    // Sets the platen nodes' velocity along the axis to the ramped
    // velocity at the model's time; nothing without platen nodes or for an
    // axis other than 0..2.
    // std::out_of_range for a platen node outside latticeNodes.
    void applyPlatenVelocity(const IGlobal& model, NodeArray& latticeNodes) const;
};

} // namespace morvellattice
