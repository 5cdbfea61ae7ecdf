#pragma once
// The shared plot-item model with a second rock and marked nodes, for the
// material and rock items: "shale" (E 10 GPa, Poisson's ratio 0.3, UCS
// 50 MPa, T 5 MPa, KIc 2 MPa m^0.5, 2400 kg/m3) beside the fixture's
// "rock" (E 20 GPa, 0.25). After build(): the nodes above z = -0.3 m are
// shale, those with x above -0.3 m carry the seam bit, node 0 is excavated.
// A mouse-over target answers with the object number given (over()).

#include "PlanTarget.h"
#include "PlotItemFixture.h"

#include "core/ILattice.h"
#include "core/INode.h"
#include "core/Node.h"

#include "cassel/PlotItem.h"

namespace materialtest {

constexpr uint64_t seamBit = 0x20000000ULL;
constexpr uint64_t excavatedBit = 0x40000000ULL;

struct MaterialsFixture : plotitemtest::PlotItemFixture {
    MaterialsFixture() {
        morvellattice::MaterialProperty shale = model.materials["rock"];
        shale.name = "shale";
        shale.youngsModulus = 1e10;
        shale.poissonsRatio = 0.3;
        shale.ucs = 50.0;
        shale.tensileStrength = 5e6;
        shale.fractureToughness = 2e6;
        shale.density = 2400.0;
        model.materials["shale"] = shale;
    }

    void build() {
        PlotItemFixture::build();
        if (::testing::Test::HasFatalFailure()) return;
        lattice = global()->getLattice();
        for (int64_t i = 0; i < lattice->nodeCount(); ++i) {
            morvellattice::Node* n = const_cast<morvellattice::INode*>(lattice->node(i))->node();
            const DVect3 p = n->position(false);
            if (p.z() > -0.3) {
                n->setMaterialByName(QStringLiteral("shale"));
                ++shaleNodes;
            }
            if (p.x() > -0.3) {
                n->state() |= seamBit;
                ++seamNodes;
            }
        }
        const_cast<morvellattice::INode*>(lattice->node(0))->node()->state() |= excavatedBit;
    }

    int64_t shaleNodes = 0;
    int64_t seamNodes = 0;
    morvellattice::ILattice* lattice = nullptr;
};

// A drawing target that answers a pick with the object numbers given.
struct PickedTarget : PlanTarget {
    QList<unsigned> picked;
    QList<unsigned> getPIndices() override { return picked; }
};

// The item's mouse-over lines when the pick finds its object n (of objects).
inline QStringList over(morvel3d::PlotItem& item, int n, unsigned objects) {
    PickedTarget target;
    item.setFirstObjectNumber(100);
    item.setEndObjectNumber(100 + objects);
    if (n >= 0) target.picked = {100 + unsigned(n)};
    return item.processMouseOver(&target, QPoint(10, 10));
}

} // namespace materialtest
