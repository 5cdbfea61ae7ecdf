#pragma once
// A model with a hand-built lattice for the contact-law and crack tests,
// whose springs the test gives fluid joints of its own (no fluid network).

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/LatticeParts.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/PerforationClusters.h"

#include <memory>
#include <vector>

namespace contacttest {

using namespace morvellattice;

// A model whose lattice the test fills node by node and spring by spring.
struct HandModel {
    Global global{nullptr};
    Lattice* lattice = nullptr;
    std::vector<std::unique_ptr<FJoint>> joints;

    HandModel() {
        global.adoptLattice(newLattice(nullptr));
        lattice = global.L();
    }
    // A node at p with `intact` intact springs.
    Node& node(const DVect3& p, int32_t intact = 10) {
        auto* n = new Node;
        n->pos() = p;
        n->connectionCount() = intact;
        lattice->nodeArray().push_back(n);
        return *n;
    }
    SpringML& join(int64_t a, int64_t b) {
        auto* s = new SpringML;
        s->id_ = int64_t(lattice->springs().size()) + 1;
        s->setEnd1(a);
        s->setEnd2(b);
        lattice->springs().push_back(s);
        return *s;
    }
    Node& nodeAt(int64_t i) { return *lattice->nodeArray()[size_t(i)]; }
    Clust& cluster(bool active, int32_t perforations = 0, int32_t plugged = 0) {
        Clust* c = lattice->perforationClusters().addCluster(nullptr, {}, 1.0, Lattice::nextClusterId(), false,
                                                             perforations, 0, 0, 0, 0, 0, {}, {}, {});
        c->active_ = active;
        c->ballsPlugged_ = plugged;
        return *c;
    }
    // A fluid joint on s at the midpoint of its ends (saturated, free).
    FJoint& jointOn(SpringML& s) {
        joints.emplace_back(new FJoint(int64_t(joints.size())));
        FJoint& j = *joints.back();
        j.setSpring(&s);
        if (s.end1() >= 0 && s.end2() >= 0 && size_t(std::max(s.end1(), s.end2())) < lattice->nodeArray().size())
            j.position_ = (nodeAt(s.end1()).pos() + nodeAt(s.end2()).pos()) * 0.5;
        j.saturation_ = 1.0;
        s.setFluidElement(&j);
        return j;
    }
};

} // namespace contacttest
