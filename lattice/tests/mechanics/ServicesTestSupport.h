#pragma once
// Hand-built lattices for the lattice-service tests: the contact tests'
// hand model, a lattice without a model for the old side of a crack
// transfer, a split-run process domain and the cell spaces they need.

#include "ContactTestSupport.h"

#include "../cycle/DomainScope.h"

#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"

#include <cmath>

namespace servicestest {

using namespace morvellattice;

// A process domain that reports a split run; this process owns the fluid
// joints at x below notOwnedX.
struct SplitDomain : morvelxd::IMPIDomain {
    static constexpr double notOwnedX = 1e3; // m
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return -1; }
    int32_t fjointOwnership(const double* point, std::vector<int32_t>*, const double*) const override {
        return point[0] < notOwnedX ? 1 : 0;
    }
};

// Places joint where this process of a split run does not own it.
inline void disown(FJoint& joint) { joint.position_ = DVect3(2.0 * SplitDomain::notOwnedX, 0.0, 0.0); }

// Installs a split-run domain for the scope; containers made before keep none.
struct SplitRunScope {
    SplitDomain domain;
    facadetest::DomainScope scope{&domain};
};

inline Node& addNode(Lattice& lattice, const DVect3& p, int32_t intact = 10, double sizeFactor = 1.0) {
    auto* n = new Node;
    n->pos() = p;
    n->connectionCount() = intact;
    n->sizeFactor() = sizeFactor;
    lattice.nodeArray().push_back(n);
    return *n;
}

inline SpringML& addSpring(Lattice& lattice, int64_t a, int64_t b) {
    auto* s = new SpringML;
    s->id_ = int64_t(lattice.springs().size()) + 1;
    s->setEnd1(a);
    s->setEnd2(b);
    lattice.springs().push_back(s);
    lattice.springs().resetChunks();
    return *s;
}

// A spring between two new nodes at p and q.
inline SpringML& addSegment(Lattice& lattice, const DVect3& p, const DVect3& q, int32_t intact = 10) {
    const int64_t a = int64_t(lattice.nodeArray().size());
    addNode(lattice, p, intact);
    addNode(lattice, q, intact);
    return addSpring(lattice, a, a + 1);
}

// Node and spring cell spaces over [-2, 2]^3: one cell with a large node
// volume, cells of about 1 m with nodeVolume 0.1.
inline void fillCells(Lattice& lattice, double nodeVolume = 100.0) {
    if (!lattice.nodeCells()) lattice.nodeCellsSlot().reset(new NodeBucket);
    lattice.nodeCells()->setup(nodeVolume, DVect3(-2.0), DVect3(2.0));
    for (size_t i = 0; i < lattice.nodeArray().size(); ++i)
        lattice.nodeCells()->addNode(int(i), lattice.nodeArray()[i]->pos());
    if (!lattice.springCells()) lattice.springCellsSlot().reset(new SpringBucket);
    lattice.springCells()->clear();
    lattice.springCells()->fill(lattice.springs(), *lattice.nodeCells(), lattice.nodeArray(), 0.1, false,
                                lattice.runControl());
}

} // namespace servicestest
