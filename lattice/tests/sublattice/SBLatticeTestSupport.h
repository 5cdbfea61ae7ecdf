#pragma once
// A model with a main lattice of one material and a sub-lattice whose
// zones, nodes and springs the test places by hand.

#include "cycle/LatticeParts.h"
#include "sublattice/Face.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"
#include "sublattice/ZoneSB.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/LatticeMaterial.h"
#include "core/Node.h"
#include "core/NodeSB.h"
#include "core/SpringSB.h"

#include <vector>

namespace sbtest {

using namespace morvellattice;

struct SubModel {
    Global global{nullptr};
    Lattice* main = nullptr;
    SBLattice* sub = nullptr;

    // One material of lattice mass `mass` (kg) and normal stiffness
    // `stiffness` (N/m); main resolution 0.2 m; main step dt (s).
    explicit SubModel(double mass = 4.0, double stiffness = 1.0, double dt = 0.1) {
        global.adoptLattice(newLattice(nullptr));
        main = global.L();
        global.resetMaterialTable(1);
        global.material(0).bulkModulus() = 1e9;
        global.material(0).tensileStrength = 1e6;
        LatticeMaterial m;
        m.mass = mass;
        m.normalStiffness = stiffness;
        m.tensileStrength = 1.0;
        main->setMaterialTable(std::vector<LatticeMaterial>(1, m));
        main->setMechanicalTimeStep(dt);
        main->setSpin(false);
        global.geometry().resolution = 0.2;
        global.clock().timeStep = dt;
        global.clock().computedTimeStep = dt;
        sub = new SBLattice(nullptr, &global);
        createLatticeParts(*sub);
        sub->setSpin(false);
        global.adoptSubLattice(sub);
        SBLattice::massScale = 1.0;
    }
    ~SubModel() { SBLattice::massScale = 1.0; }

    GridSB& grid() { return sub->grid(); }
    // nx x 1 x 1 unit zones from the origin.
    void zones(int nx) { grid().createZones(DCube(DVect3(0, 0, 0), DVect3(nx, 1, 1)), 1.0, nullptr); }
    ZoneSB& zone(int i) { return *grid().zoneSB(i); }
    // Activates a zone before it holds nodes (nothing to build).
    void activate(int i) { zone(i).setActive(true, nullptr); }

    // An active node at p in zone z, listed on the side of every face of
    // the zone named in faces.
    NodeSB& node(int z, const DVect3& p, std::vector<int> faces = {}) {
        auto* n = new NodeSB;
        n->pos() = p;
        n->material() = 0;
        n->sizeFactor() = 1.0;
        const int32_t index = int32_t(grid().nodes().size());
        grid().nodes().push_back(n);
        zone(z).nodeIndices().push_back(index);
        for (int f : faces)
            zone(z).face(f)->sideNodes(zone(z))->push_back(index);
        return *n;
    }
    NodeSB& nodeAt(int i) { return *grid().gridNode(uint32_t(i)); }
    // A sub-lattice spring of zone z between nodes a and b.
    SpringSB& spring(int z, int a, int b) {
        auto* s = new SpringSB;
        s->setEnd1(a);
        s->setEnd2(b);
        s->addFlags(Spring::SUB_LATTICE);
        zone(z).springs().push_back(s);
        return *s;
    }
    // A main-lattice node at p with total displacement U and velocity v.
    Node& mainNode(const DVect3& p, const DVect3& U = DVect3(), const DVect3& v = DVect3()) {
        auto* n = new Node;
        n->pos() = p;
        n->totalDisp() = U;
        n->vel() = v;
        main->nodeArray().push_back(n);
        return *n;
    }
};

} // namespace sbtest
