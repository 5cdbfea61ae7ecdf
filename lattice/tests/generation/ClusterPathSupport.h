#pragma once
// Stand-ins for the fluid network and the process domain in the
// connectivity-path tests: fluid joints that record the cluster they are
// attached to and add a cross-section to its pending area, owned by this
// process or not; and a process domain that reports a split run.

#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "fluid/Clust.h"
#include "fluid/FluidElementAccess.h"

namespace clustertest {

struct FakeJoint {
    morvellattice::Clust* cluster = nullptr;
    bool ownedHere = true;
    double crossSection = 0.5; // m2
    morvellattice::FJoint* asJoint() { return reinterpret_cast<morvellattice::FJoint*>(this); }
};

inline FakeJoint& fakeJoint(morvellattice::FJoint& j) { return reinterpret_cast<FakeJoint&>(j); }

inline const morvellattice::FluidElementOps& fakeJointOps() {
    static const morvellattice::FluidElementOps ops = [] {
        morvellattice::FluidElementOps o;
        o.setCluster = [](morvellattice::FJoint& j, morvellattice::Clust* c) {
            FakeJoint& f = fakeJoint(j);
            f.cluster = c;
            if (c && f.ownedHere) {
                c->lock_.acquire();
                c->areaIncrement_ += f.crossSection;
                c->lock_.release();
            }
        };
        o.isOwnedHere = [](const morvellattice::FJoint& j) { return reinterpret_cast<const FakeJoint&>(j).ownedHere; };
        o.readerOf = [](morvellattice::FJoint& j) { return reinterpret_cast<morvellattice::IFJoint*>(&j); };
        return o;
    }();
    return ops;
}

struct FakeJointScope {
    FakeJointScope() { morvellattice::FluidElementAccess::install(&fakeJointOps()); }
    ~FakeJointScope() { morvellattice::FluidElementAccess::install(nullptr); }
};

struct SplitDomain : morvelxd::IMPIDomain {
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return 0; }
};

// Reports a split run for the life of the object (install it after the
// lattice is built, so that its containers keep no domain).
struct SplitRunScope {
    SplitRunScope() {
        morvellattice::setProcessDomainSource([]() -> morvelxd::IMPIDomain* {
            static SplitDomain domain;
            return &domain;
        });
    }
    ~SplitRunScope() { morvellattice::setProcessDomainSource(nullptr); }
};

} // namespace clustertest
