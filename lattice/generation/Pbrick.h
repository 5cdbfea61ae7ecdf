#pragma once
// Records of the periodic node brick "pbrick.bin": the lattice is tiled from
// copies of one small cube of pre-packed nodes.
//
// File: a 56-byte `Pbrick` header, then `numb` 48-byte `PbrickNode` records
// and nothing else; all numbers little-endian, floats IEEE 754 binary64.
// The structs below mirror those byte layouts exactly (the reserved words
// are alignment and never read).
//
// A record is a plain node (flags 0, well inside the box), a face node (bit 0
// set: its sphere reaches one or more faces, and its periodic images are in
// the file too) or an image (bit 0 clear, bits 1-3 name the axes across
// whose faces it lies; its position is its face node's shifted by exactly
// one box edge along each of those axes). Bits 4-6 are set on face nodes and
// images when the x, y, z coordinate is positive, so on an image they tell
// the maximum face (set) from the minimum face (clear). A face node near k
// faces has 2^k - 1 images, one per non-empty subset of its faces.

#include "gorsk/Vector.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

struct Pbrick {
    int32_t numb = 0; // number of node records that follow
    int32_t reserved = 0;
    double boxMin[3] = {0.0, 0.0, 0.0};
    double boxMax[3] = {0.0, 0.0, 0.0};

    DVect3 lower() const { return {boxMin[0], boxMin[1], boxMin[2]}; }
    DVect3 upper() const { return {boxMax[0], boxMax[1], boxMax[2]}; }
    DVect3 edge() const { return upper() - lower(); }
};

struct PbrickNode {
    enum Flag : int32_t { Face = 1 };
    // bit of an image across the faces of axis (0 x, 1 y, 2 z)
    static constexpr int32_t across(int axis) { return 2 << axis; }
    // bit of a positive coordinate along axis
    static constexpr int32_t positive(int axis) { return 16 << axis; }
    static constexpr int32_t acrossMask = 2 | 4 | 8;

    int32_t flags = 0;
    int32_t reserved = 0;
    double pos[3] = {0.0, 0.0, 0.0}; // brick units
    double radius = 0.0;             // brick units
    double density = 0.0;            // kg/m^3

    bool isFace() const { return (flags & Face) != 0; }
    bool isImage() const { return !isFace() && (flags & acrossMask) != 0; }
    DVect3 position() const { return {pos[0], pos[1], pos[2]}; }

    // Is the record placed in replica (i, j, k) of a block of n[0] x n[1] x
    // n[2] replicas? Plain and face nodes go in every replica. An image twins
    // a near-face node of the neighbouring replica, so only the block's outer
    // faces get it: along each axis it lies across, only the first replica,
    // or the last for an image beyond the maximum face.
    bool placedInReplica(int64_t i, int64_t j, int64_t k, const int64_t n[3]) const {
        if (flags == 0 || (flags & Face)) return true;
        return placedAlong(0, i, n[0]) && placedAlong(1, j, n[1]) && placedAlong(2, k, n[2]);
    }

private:
    bool placedAlong(int axis, int64_t i, int64_t n) const {
        if (!(flags & across(axis))) return true;
        return (flags & positive(axis)) ? i == n - 1 : i == 0;
    }
};

// The periodic brick a lattice holds: the header and the node records as
// read by readPBrick (generation/NodeBrick.h).
struct BrickRecords {
    Pbrick header;
    std::vector<PbrickNode> nodes;
};

static_assert(sizeof(Pbrick) == 56, "brick header must match the 56-byte file layout");
static_assert(sizeof(PbrickNode) == 48, "brick record must match the 48-byte file layout");

} // namespace morvellattice
