#pragma once
// A current model whose main lattice holds vertical unit springs: spring k
// joins nodes (x_k, 0, 0) and (x_k, 0, 1), so its midpoint is (x_k, 0, 0.5);
// unit resolution and size factors make every spring radius 1 m. The model
// box is 100 m wide, long and high. Springs are entered in the spring map
// and, with cells, in the lattice's spring cell space.

#include "../core/SpringTestModel.h"

#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/SpringML.h"
#include "events/AEContainer.h"
#include "model/ModelData.h"

#include <vector>

namespace eventtest {

using namespace morvellattice;

struct EventModel : springtest::TestModel {
    explicit EventModel(const std::vector<double>& xs, bool cells = false, int32_t mode = 2) : TestModel({}) {
        global.geometry().resolution = 1.0;
        data.width = data.length = data.height = 100.0;
        lattice->runSettings().modelData = &data;
        for (size_t k = 0; k < xs.size(); ++k) {
            addNode(DVect3(xs[k], 0, 0));
            addNode(DVect3(xs[k], 0, 1));
            auto* s = new SpringML;
            s->id_ = int64_t(k) + 1;
            s->setEnd1(int64_t(2 * k));
            s->setEnd2(int64_t(2 * k + 1));
            lattice->springs().push_back(s);
            lattice->springIndex().insert(s->id_, s);
        }
        if (cells && !xs.empty()) {
            nodeCells.setup(1.0, DVect3(-60, -10, -10), DVect3(60, 10, 10));
            lattice->springCellsSlot().reset(new SpringBucket);
            lattice->springCells()->fill(lattice->springs(), nodeCells, lattice->nodeArray(), 0.1, true,
                                         lattice->runControl());
        }
        events().active_ = true;
        events().mode_ = mode;
    }
    ~EventModel() { lattice->runSettings().modelData = nullptr; }
    AEContainer& events() { return lattice->acousticEmission(); }
    SpringML& spring(int k) { return *lattice->springs()[size_t(k)]; }
    // One step's breaks on worker 0, merged and purged.
    void breakSprings(std::initializer_list<int> springs) {
        events().absorbedFlag_ = false;
        events().prepareWorkerLists(1);
        for (int k : springs)
            events().createTensionEvent(0, spring(k), global.clock().time);
        events().mergeWorkerEvents();
        events().purgeAbsorbedTensionEvents();
    }
    AETensionEvent& tension(int i) { return *events().tensionEvents_[size_t(i)]; }

    ModelData data;
    NodeBucket nodeCells;
};

} // namespace eventtest
