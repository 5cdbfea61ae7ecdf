#pragma once
// The process domain of the connectivity-path tests: a split run in which
// this process owns the fluid joints at x below notOwnedX.

#include "../cycle/DomainScope.h"

#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"

namespace clustertest {

struct SplitDomain : morvelxd::IMPIDomain {
    static constexpr double notOwnedX = 1e3; // m
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return 0; }
    int32_t fjointOwnership(const double* point, std::vector<int32_t>*, const double*) const override {
        return point[0] < notOwnedX ? 1 : 0;
    }
};

// Places joint where this process of a split run does not own it.
inline void disown(morvellattice::FJoint& joint) { joint.position_ = DVect3(2.0 * SplitDomain::notOwnedX, 0, 0); }

// Reports a split run for the life of the object (install it after the
// lattice is built, so that its containers keep no domain).
struct SplitRunScope {
    SplitDomain domain;
    facadetest::DomainScope scope{&domain};
};

} // namespace clustertest
