#pragma once
// History kinds of one lattice node, by index into the lattice's nodes:
// velocity (codes 1, 2, 3 x, y, z; 58 speed), displacement (4, 5, 6; 59
// magnitude) and total displacement (29, 30, 31). Across processes the
// owner's value. A node index outside the lattice yields 0.
//
// attach moves an active history to the node of the new lattice closest to
// its old node's position; saved data: active flag and node index (under a
// process domain the node's global id when this process owns the node, the
// largest over the processes on rank 0).

#include "history/Hist_base.h"

#include "gorsk/Vector.h"

#include <cstdint>

namespace morvellattice {

class ILattice;
class Node;

class NodeHist : public Hist_base {
public:
    NodeHist(int32_t code, ILattice* lattice) : Hist_base(code), lattice_(lattice) {}
    // Binds the history to node index (active when index >= 0).
    void setNode(int64_t index);
    int64_t nodeIndex() const { return nodeIndex_; }
    void attach(Global* model) override;
    void archive(Archive& ar, morvelxd::IMPIDomain* domain) override;

protected:
    // The bound node, null when inactive or outside the lattice.
    const Node* boundNode() const;
    // Component 0..2 of v, or its length for component 3.
    static double component(const DVect3& v, int32_t axis);

    int64_t nodeIndex_ = -1;
    ILattice* lattice_;
};

class VelHist : public NodeHist {
public:
    using NodeHist::NodeHist;
    double value() override;
};

class DispHist : public NodeHist {
public:
    using NodeHist::NodeHist;
    double value() override;
};

class TotalDispHist : public NodeHist {
public:
    using NodeHist::NodeHist;
    double value() override;
};

} // namespace morvellattice
