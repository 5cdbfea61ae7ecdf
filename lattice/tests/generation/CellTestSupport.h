#pragma once
// Fixtures for the cell-space tests: an owned node array and a node space
// with an exact, hand-picked grid (restored from a crafted geometry record).

#include "cells/NodeBucket.h"
#include "core/Archive.h"
#include "core/Node.h"
#include "core/NodeArray.h"

#include "gorsk/Vector.h"

#include <random>
#include <sstream>
#include <vector>

namespace celltest {

using morvellattice::Archive;
using morvellattice::Node;
using morvellattice::NodeArray;
using morvellattice::NodeBucket;

// Nodes owned by the test, deleted with it.
struct OwnedNodes {
    NodeArray nodes;
    OwnedNodes() = default;
    OwnedNodes(const OwnedNodes&) = delete;
    OwnedNodes& operator=(const OwnedNodes&) = delete;
    ~OwnedNodes() {
        for (Node* n : nodes)
            delete n;
    }
    int add(const DVect3& position, double sizeFactor = 1.0) {
        Node* n = new Node;
        n->pos() = position;
        n->sizeFactor() = sizeFactor;
        nodes.push_back(n);
        return int(nodes.size()) - 1;
    }
    const DVect3& position(int i) const { return nodes[size_t(i)]->pos(); }
};

// The geometry record of a node space, as its archive writes it.
inline std::string geometryRecord(double cellSize, const DVect3& origin, int32_t nx, int32_t ny, int32_t nz,
                                  uint32_t total) {
    std::stringstream ss;
    Archive ar(&ss, true, true, false);
    DVect3 o = origin;
    ar.archiveDouble(cellSize);
    ar.archiveDouble(o.x());
    ar.archiveDouble(o.y());
    ar.archiveDouble(o.z());
    ar.archiveInt32(nx);
    ar.archiveInt32(ny);
    ar.archiveInt32(nz);
    ar.archiveUInt32(total);
    return ss.str();
}

// Restores a geometry record for a space of nodeCount nodes.
inline void restoreGeometry(NodeBucket& bucket, const std::string& record, int64_t nodeCount = 1000) {
    std::stringstream ss(record);
    Archive ar(&ss, false, true, false);
    bucket.archive(ar, nodeCount);
}

// A node space of nx x ny x nz cells of edge h with its corner at origin.
inline void exactGrid(NodeBucket& bucket, double h, const DVect3& origin, int32_t nx, int32_t ny, int32_t nz) {
    restoreGeometry(bucket, geometryRecord(h, origin, nx, ny, nz, uint32_t(nx * ny * nz)), int64_t(nx) * ny * nz);
}

inline DVect3 randomPoint(std::mt19937& rng, const DVect3& lo, const DVect3& hi) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    return {lo.x() + u(rng) * (hi.x() - lo.x()), lo.y() + u(rng) * (hi.y() - lo.y()),
            lo.z() + u(rng) * (hi.z() - lo.z())};
}

} // namespace celltest
