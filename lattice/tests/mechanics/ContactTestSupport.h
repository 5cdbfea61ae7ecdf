#pragma once
// A model with a hand-built lattice for the contact-law and crack tests,
// and fluid joints standing in for the fluid network's: each keeps the
// values the crack law reads, the cluster it is attached to and counts of
// the operations made on it.

#include "core/Global.h"
#include "core/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FluidElementAccess.h"

#include <deque>

namespace contacttest {

using namespace morvellattice;

struct FakeJoint {
    FluidCrackState state;
    Clust* cluster = nullptr;
    int setClusterCalls = 0;
    int pressureStores = 0;
    bool ownedHere = true;
    double proppantLimit = 0.6;
    double packModulus = 1e10; // Pa
    FJoint* asJoint() { return reinterpret_cast<FJoint*>(this); }
};

inline FakeJoint& fakeOf(FJoint& j) { return reinterpret_cast<FakeJoint&>(j); }
inline const FakeJoint& fakeOf(const FJoint& j) { return reinterpret_cast<const FakeJoint&>(j); }

inline const FluidElementOps& fakeOps() {
    static const FluidElementOps ops = [] {
        FluidElementOps o;
        o.clusterOf = [](const FJoint& j) { return fakeOf(j).cluster; };
        o.setCluster = [](FJoint& j, Clust* c) {
            fakeOf(j).cluster = c;
            ++fakeOf(j).setClusterCalls;
        };
        o.isOwnedHere = [](const FJoint& j) { return fakeOf(j).ownedHere; };
        o.crackState = [](const FJoint& j, FluidCrackState& s) { s = fakeOf(j).state; };
        o.storeCrackGeometry = [](FJoint& j, double a, double v, double pv) {
            FluidCrackState& s = fakeOf(j).state;
            s.aperture = a;
            s.volume = v;
            s.previousVolume = pv;
        };
        o.storePressure = [](FJoint& j, double p) {
            fakeOf(j).state.pressure = p;
            ++fakeOf(j).pressureStores;
        };
        o.updateProppant = [](FJoint&, double, double, double) {};
        o.proppantConcentration = [](const FJoint& j) { return fakeOf(j).state.proppantConcentration; };
        o.proppantLimit = [](const FJoint& j) { return fakeOf(j).proppantLimit; };
        o.proppantPackModulus = [](const FJoint& j) { return fakeOf(j).packModulus; };
        return o;
    }();
    return ops;
}

struct FakeFluidScope {
    FakeFluidScope() { FluidElementAccess::install(&fakeOps()); }
    ~FakeFluidScope() { FluidElementAccess::install(nullptr); }
};

// A model whose lattice the test fills node by node and spring by spring.
struct HandModel {
    Global global{nullptr};
    Lattice* lattice = nullptr;
    std::deque<FakeJoint> joints;

    HandModel() {
        global.adoptLattice(new Lattice(nullptr));
        lattice = global.L();
    }
    // A node at p with `intact` intact springs.
    Node& node(const DVect3& p, int32_t intact = 10) {
        auto* n = new Node;
        n->position_ = p;
        n->connectionCount_ = intact;
        lattice->nodes_.push_back(n);
        return *n;
    }
    SpringML& join(int64_t a, int64_t b) {
        auto* s = new SpringML;
        s->id_ = int64_t(lattice->springs_.size()) + 1;
        s->end1_ = a;
        s->end2_ = b;
        lattice->springs_.push_back(s);
        return *s;
    }
    Node& nodeAt(int64_t i) { return *lattice->nodes_[size_t(i)]; }
    Clust& cluster(bool active, int32_t perforations = 0, int32_t plugged = 0) {
        Clust* c = lattice->addCluster(nullptr, {}, 1.0, Lattice::nextClusterId(), false, perforations, 0, 0, 0, 0, 0,
                                       {}, {}, {});
        c->active_ = active;
        c->ballsPlugged_ = plugged;
        return *c;
    }
    FakeJoint& jointOn(SpringML& s) {
        joints.emplace_back();
        s.fluidElement_ = joints.back().asJoint();
        return joints.back();
    }
};

} // namespace contacttest
