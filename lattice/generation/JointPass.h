#pragma once
// What every joint-cutting pass of the lattice reads once per call: the
// model and its description, the intersection tolerance,
// the stiffness-scale factor of the lattice kind and the node marks of the
// springs cut by the current joint; plus the walk over the springs a pass
// is given (the lattice's spring list, or a plain list for the sub-lattice).
//
// Runs on the calling thread, the marks cleared on the worker pool; the
// node mark (state bit 26) is scratch state of one joint at a time.

#include "core/ILatticeParts.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/SpringData.h"
#include "core/SpringList.h"

#include "gorsk/Exception.h"
#include "gorsk/Vector.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class Global;
class ModelData;
} // namespace morvellattice

namespace morvelxd {
class IMPIDomain;
}

namespace morvellattice {

class JointPass {
public:
    // Node state bit marking the end nodes of the springs the current joint cut.
    static constexpr int cutMark = 26;

    // The lattice's model and description; Exception naming
    // operation when either is missing.
    JointPass(const JointCuttingTarget& target, NodeArray& nodes, const char* operation);

    // Angle (radians) between two joint planes: acos(min(1, |a . b|)).
    static double planeAngle(const DVect3& a, const DVect3& b) { return std::acos(std::min(1.0, std::fabs(a.dot(b)))); }
    // Rank of this process in the world communicator; 0 without MPI.
    static int worldRank();
    // Progress to output when it is set: code -1 opens a line with text,
    // 0..100 updates it, 101 closes it.
    static void progress(morvel::IKernelOutput* output, int code, const QString& text);

    // Clears the cut mark on every node and the count of marked nodes.
    void clearMarks();
    // Marks both end nodes of spring, counting each node once.
    void markEnds(const Spring& spring);
    int32_t markedNodes() const { return marked_; }
    // Twice the part of a cut lattice spring this process counts: 2 without
    // a decomposition; under one 2 for a spring of its own (class 1), 1 for
    // a spring shared with another process (class 2) that has an end node
    // in this box, else 0, so that the halves of a shared spring add up
    // to one over the processes.
    int32_t cutShare(const SpringData& spring) const;
    // Sums over all processes in place under a decomposition (collective),
    // else nothing.
    void sumOverProcesses(int32_t* values, int count) const;
    // n / (2 c) x (0.85 with "use voronoi", else 1); 1.0 when c is 0; n
    // the marked nodes of this process.
    double stiffnessScale(int32_t cutSprings) const;
    // The same with c = cutShares / 2 (cutShare) and n over all processes
    // under a decomposition (each counting the nodes in its box; collective).
    double stiffnessScaleOfShares(int32_t cutShares) const;

    // Position (m) of a spring's end node; Exception for an index outside
    // the node array.
    const DVect3& position(int64_t node) const {
        if (node < 0 || size_t(node) >= nodes_.size() || !nodes_[size_t(node)])
            throw Exception("%1: spring end node %2 is outside the node array", operation_, node);
        return nodes_[size_t(node)]->pos();
    }
    const Node& node(int64_t i) const {
        position(i);
        return *nodes_[size_t(i)];
    }

    // Calls f(SpringData&) for every spring of the lattice's list, else of
    // the plain list, in order; null entries are skipped.
    template <typename F>
    void forEachSpring(SpringList* springVector, const std::vector<Spring*>* springList, F&& f) const {
        if (springVector) {
            for (SpringML* s : *springVector)
                if (s) f(static_cast<SpringData&>(*s));
        } else if (springList) {
            for (Spring* s : *springList)
                if (s) f(s->dataPart(operation_));
        }
    }

    Global& global;
    ModelData& model;
    const double toleranceAngle; // radians
    const double resolution;     // m
    const DVect3 boxMin, boxMax; // model box, m

private:
    // markedNodes / (2 cutSprings), x 0.85 with Voronoi; 1 without a cut.
    double scale(int32_t markedNodes, int32_t cutSprings) const;

    NodeArray& nodes_;
    const char* operation_;
    int32_t marked_ = 0;
    int32_t markedHere_ = 0;             // of marked_, those in this process's box
    const morvelxd::IMPIDomain* domain_; // null without a decomposition
};

} // namespace morvellattice
