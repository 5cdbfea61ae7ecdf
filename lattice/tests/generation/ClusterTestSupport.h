#pragma once
// Fixtures for the cluster tests: wells described in a model, a lattice of
// hand-placed nodes and springs with its cell spaces, a cube lattice with
// its spring cells, and the claim lists of a cluster as sets of end pairs.

#include "LatticeBuildSupport.h"

#include "cells/SpringBucket.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"

#include <set>
#include <utility>

namespace clustertest {

using namespace buildtest;

using Pairs = std::set<std::pair<int64_t, int64_t>>;

inline Pairs pairsOf(const QVector<ISpring*>& springs) {
    Pairs out;
    for (const ISpring* s : springs)
        out.emplace(s->end1(), s->end2());
    return out;
}

// A well of radius (m or in) with one segment of type from a to b.
inline HfBorehole& addWell(ModelData& model, int32_t type, const DVect3& a, const DVect3& b, double radius = 0.1) {
    HfBorehole well;
    well.name = QStringLiteral("W%1").arg(model.boreholes.size() + 1);
    well.radius = radius;
    Segment segment;
    segment.type = type;
    segment.start = a;
    segment.end = b;
    well.segments.push_back(segment);
    model.boreholes.push_back(well);
    return model.boreholes.back();
}

inline ClusterSpecification clusterAt(const DVect3& p, double radius, int32_t shape = ClusterSpecification::Spherical,
                                      double cylinderLength = 0.0) {
    ClusterSpecification c;
    c.originEast = p.x();
    c.originNorth = p.y();
    c.originUp = p.z();
    c.radius = radius;
    c.shape = shape;
    c.cylinderLength = cylinderLength;
    return c;
}

inline void fillSpringCells(Lattice& lattice, double margin) {
    if (!lattice.springCells()) lattice.springCellsSlot().reset(new SpringBucket);
    lattice.springCells()->clear();
    lattice.springCells()->fill(lattice.springs(), *lattice.nodeCells(), lattice.nodeArray(), margin, true,
                                lattice.runControl());
}

// Nodes and springs placed by hand in a cell space over [-5, 5]^3.
struct HandLattice : BareModel {
    HandLattice() {
        global.geometry().resolution = 1.0;
        setCells(1.0, {-5, -5, -5}, {5, 5, 5});
    }
    SpringML& join(int64_t a, int64_t b) {
        auto* s = new SpringML;
        s->id_ = int64_t(lattice->springs().size()) + 1;
        s->setEnd1(a);
        s->setEnd2(b);
        lattice->springs().push_back(s);
        return *s;
    }
    // A spring between two new nodes.
    SpringML& spring(const DVect3& a, const DVect3& b) { return join(addNode(a), addNode(b)); }
    void finish() { fillSpringCells(*lattice, 1.3); }
    const Node& nodeAt(int64_t i) const { return *lattice->nodeArray()[size_t(i)]; }
    uint64_t state(int64_t i) const { return nodeAt(i).state(); }
};

// The generated 4 m cube (x in [-4, 0], y in [-2, 2], z in [-4, 0]) at 30
// cm with its neighbour springs and spring cells.
struct CubeLattice : CubeModel {
    CubeLattice() : CubeModel(4.0, 30.0, false) {}
    DVect3 at(int64_t i) const { return lattice->nodeArray()[size_t(i)]->pos(); }
};

} // namespace clustertest
