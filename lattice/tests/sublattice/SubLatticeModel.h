#pragma once
// A model with a main lattice and a sub-lattice grid over a small box, the
// grid's owner a plain lattice holding the brick the test gives it.
//
// The cubic brick: eight plain records at 0.1 and 0.3 brick units on every
// axis of a 0.4 box, so that a sub-lattice resolution of 20 cm (scale 1)
// places nodes 0.2 m apart at 0.1 + 0.2 n, whose Voronoi cells are cubes
// touching their six axis neighbours only.

#include "../generation/LatticeBuildSupport.h"
#include "cycle/LatticeParts.h"

#include "sublattice/GridSB.h"
#include "sublattice/ZoneSB.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/Node.h"
#include "core/SpringList.h"
#include "core/SpringML.h"
#include "model/ModelData.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace sltest {

using namespace morvellattice;

// Flags and position (brick units) of one brick record.
using BrickRecord = std::pair<int32_t, DVect3>;

inline std::vector<BrickRecord> cubicBrick() {
    std::vector<BrickRecord> r;
    for (double x : {0.1, 0.3})
        for (double y : {0.1, 0.3})
            for (double z : {0.1, 0.3})
                r.push_back({0, DVect3(x, y, z)});
    return r;
}

struct SubLatticeModel {
    ModelData model;
    Global global{nullptr};
    Lattice* main = nullptr;
    Lattice owner{nullptr}; // stands for the sub-lattice object
    GridSB grid;

    // Main resolution r (m); sub-lattice resolution 20 cm.
    explicit SubLatticeModel(double r = 0.2) {
        createLatticeParts(owner);
        global.adoptLattice(newLattice(nullptr));
        main = global.L();
        main->runSettings().modelData = &model;
        owner.runSettings().modelData = &model; // as the sub-lattice copies it from the main lattice
        owner.bindModel(&global);               // as the model binds the sub-lattice it adopts
        global.geometry().resolution = r;
        global.resetMaterialTable(1);
        model.subgridResolution = 20.0;
        grid.setOwner(&owner);
        setBrick(0.0, 0.4, cubicBrick());
    }

    void setBrick(double lo, double hi, const std::vector<BrickRecord>& records) {
        buildtest::setBrick(owner, lo, hi, records);
    }

    // Main-lattice nodes at the given points and springs between the given
    // node pairs, with the node and spring cell spaces the zone build
    // searches.
    void setMainNodes(const std::vector<DVect3>& points,
                      const std::vector<std::pair<int64_t, int64_t>>& springPairs = {}) {
        main->nodeCellsSlot().reset(new NodeBucket);
        NodeBucket& cells = *main->nodeCells();
        cells.setup(0.001, DVect3(-1.0), DVect3(2.0));
        for (const DVect3& p : points) {
            Node* n = new Node;
            n->pos() = p;
            main->nodeArray().push_back(n);
            cells.addNode(int(main->nodeArray().size()) - 1, p);
        }
        for (const auto& e : springPairs) {
            SpringML* spring = new SpringML;
            spring->id_ = int64_t(main->springs().size());
            spring->setEnd1(e.first);
            spring->setEnd2(e.second);
            main->springs().push_back(spring);
        }
        auto* springs = new SpringBucket;
        main->springCellsSlot().reset(springs);
        springs->fill(main->springs(), cells, main->nodeArray(), 0.1, false, main->runControl());
    }

    // Zones over box with zone size, then the nodes and contacts.
    void build(const DCube& box, double zoneSize) {
        model.subgridExtent = box;
        grid.createZones(&global, false, model, zoneSize, nullptr);
    }
};

} // namespace sltest
