#pragma once
// The share of a one-process state file's lattice that one rank of a split
// run reads: the nodes within reach of its box (the box grown by the
// largest of the file's longest spring length, the ghost margin and the
// sub-lattice's margin for that length) and the springs of which it holds
// both ends. The shrink then trims these to what it would have left of the
// whole lattice (its rules keep nothing farther out), so each rank ends with
// the model a whole read and shrink give, without the whole model held.
//
// open() looks ahead from the node records (the stream at the node mask)
// over the joint properties to the spring section's longest spring length
// and back. The reads call keepsNode for each node record's position and
// heldEnds for each spring record's file ends, in record order, on one
// thread. agreedLongest (collective) closes the read: the longest spring
// over every rank, checked against the file's length; a spring longer than
// the file says (an end held, the other out of reach) is refused by name.

#include "decomposition/ProcessBoxes.h"

#include "gorsk/Vector.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace morvelxd {
class MPIDomainSimple;
}

namespace morvellattice {

class Archive;
class Global;
class NodeArray;
class SpringList;

class LatticeSplitRestore {
public:
    // Null when the share cannot be read: a stream that cannot seek, or no
    // positive finite longest spring length in the file (the whole lattice
    // is then read and shrunk). A damaged section throws as its read does.
    static std::unique_ptr<LatticeSplitRestore> open(Archive& ar, Global& global,
                                                     const morvelxd::MPIDomainSimple& domain, int32_t minor);

    // Node record `file` at position p: kept (true) or passed over. Called
    // once per record, in order.
    bool keepsNode(int64_t file, const DVect3& p);
    // The local indices of a spring's file ends when both are held; false
    // otherwise. nodes: the nodes read (for the reach check).
    bool heldEnds(int64_t id, int64_t e1, int64_t e2, const NodeArray& nodes, int32_t& l1, int32_t& l2);

    int64_t fileNodeCount() const { return int64_t(localOfFile_.size()); }
    // The file's record position of each kept node, by local index.
    const std::vector<int64_t>& filePositions() const { return fileOfLocal_; }
    int64_t fileSpringCount() const { return fileSprings_; }
    void setFileSpringCount(int64_t n) { fileSprings_ = n; }
    // The springs of the file's count that this share is likely to hold:
    // the share of the file's nodes it keeps and a twentieth more (a
    // reservation, not a bound), at most count.
    int64_t expectedSprings(int64_t count) const {
        if (localOfFile_.empty() || count <= 0) return std::max<int64_t>(count, 0);
        const double share = double(fileOfLocal_.size()) / double(localOfFile_.size());
        return std::min<int64_t>(count, int64_t(double(count) * share * 1.05) + 1024);
    }

    // Collective: the longest spring over every rank's springs (each spring
    // has its ends held on its first end's rank). Exception on every rank
    // when a rank met a spring longer than the file's longest length, or the
    // longest exceeds it.
    double agreedLongest(const NodeArray& nodes, const SpringList& springs) const;

private:
    LatticeSplitRestore(const morvelxd::MPIDomainSimple& domain, double fileLongest, double reach);

    double fileLongest_;
    morvelxd::BoxBounds reach_; // the box grown to the kept nodes
    morvelxd::BoxBounds inner_; // a held end in here has its other end held
    std::vector<int32_t> localOfFile_;
    std::vector<int64_t> fileOfLocal_;
    int64_t fileSprings_ = 0;
    int64_t tooLong_ = -1; // the first spring found longer than the file says
};

} // namespace morvellattice
