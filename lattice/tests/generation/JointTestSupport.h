#pragma once
// A small hand-built lattice for the joint tests: nodes on a cubic grid of
// spacing 1 m (x, y, z in 0 .. n - 1), one spring between every two
// neighbours along each axis, a model box half a metre beyond the nodes,
// resolution 1 m, a node and a spring cell space. The springs along x that
// cross the plane x = X + 0.5 are found by xSpring(X, y, z).

#include "EventCheckScope.h"
#include "RecordingOutput.h"
#include "cycle/LatticeParts.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/SpringML.h"
#include "generation/JointCutting.h"
#include "generation/JointSets.h"
#include "model/ModelData.h"

#include "morvel/IKernelOutput.h"

#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace jointtest {

using namespace morvellattice;

using gentest::EventCheckScope;
using gentest::RecordingOutput;

class GridLattice {
public:
    explicit GridLattice(int n = 5) : n_(n) {
        model.useVoronoi = false;
        model.useFieldUnits = false;
        model.jointIntersectionToleranceAngle = 15.0;
        global.adoptLattice(newLattice(&output));
        lattice = global.L();
        lattice->bindModelData(&model);
        Global::Geometry& s = global.geometry();
        s.resolution = 1.0;
        s.useVoronoi = false;
        s.modelMin = DVect3(-0.5, -0.5, -0.5);
        s.modelMax = DVect3(n - 0.5, n - 0.5, n - 0.5);

        lattice->nodeCellsSlot().reset(new NodeBucket);
        lattice->nodeCells()->setup(1.0, s.modelMin, s.modelMax);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                for (int z = 0; z < n; ++z) {
                    Node* node = new Node;
                    node->pos() = DVect3(x, y, z);
                    lattice->nodeArray().push_back(node);
                    lattice->nodeCells()->addNode(int(lattice->nodeArray().size()) - 1, node->pos());
                }
        int64_t id = 1;
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                for (int z = 0; z < n; ++z)
                    for (int axis = 0; axis < 3; ++axis) {
                        int to[3] = {x, y, z};
                        if (++to[axis] >= n) continue;
                        SpringML* s = new SpringML;
                        s->id_ = id++;
                        s->setEnd1(index(x, y, z));
                        s->setEnd2(index(to[0], to[1], to[2]));
                        springs_[{axis, x, y, z}] = s;
                        lattice->springs().push_back(s);
                    }
        lattice->springs().resetChunks();
        lattice->springCellsSlot().reset(new SpringBucket);
        lattice->springCells()->fill(lattice->springs(), *lattice->nodeCells(), lattice->nodeArray(), 1.2874, false,
                                     lattice->runControl());
    }

    int64_t index(int x, int y, int z) const { return (int64_t(x) * n_ + y) * n_ + z; }
    // The spring from (x, y, z) to its neighbour along axis (0 x, 1 y, 2 z).
    SpringML* spring(int axis, int x, int y, int z) const { return springs_.at({axis, x, y, z}); }
    SpringML* xSpring(int x, int y, int z) const { return spring(0, x, y, z); }

    // The springs carrying a joint (any joint when joint is null).
    std::set<const SpringML*> cut(const JointProp* joint = nullptr) const {
        std::set<const SpringML*> out;
        for (const SpringML* s : lattice->springs())
            if (s->getJointProp() && (!joint || s->getJointProp() == joint)) out.insert(s);
        return out;
    }
    // The x springs from x = X whose (y, z) satisfy the predicate.
    template <typename P> std::set<const SpringML*> xSprings(int X, P inside) const {
        std::set<const SpringML*> out;
        for (int y = 0; y < n_; ++y)
            for (int z = 0; z < n_; ++z)
                if (inside(y, z)) out.insert(xSpring(X, y, z));
        return out;
    }
    // A bare joint record of the lattice with the given normal and set number.
    JointProp* joint(const DVect3& normal, int32_t setNumber = 0) {
        JointSet set;
        return lattice->jointCutting().createJointProp(lattice->jointCuttingTarget(), normal, 0.5, 0.0, 0.0, setNumber,
                                                       1, set, "test", 0);
    }
    SpringBucket& cells() { return *lattice->springCells(); }
    NodeArray& nodes() { return lattice->nodeArray(); }
    int size() const { return n_; }

    RecordingOutput output;
    ModelData model;
    Global global{&output};
    Lattice* lattice = nullptr;

private:
    int n_;
    std::map<std::tuple<int, int, int, int>, SpringML*> springs_;
};

} // namespace jointtest
