#include "mechanics/CompanionJointSprings.h"

#include "core/SpringList.h"
#include "fluid/FJoint.h"
#include "fluid/FJointSpringLinks.h"
#include "fluid/FluidJoint.h"

#include <algorithm>

namespace morvellattice {

void CompanionJointSprings::find(const FluidJoint* network, const SpringList& springs, std::vector<int64_t>& out) {
    out.clear();
    if (!network) return;
    const SpringStore::Link* const links = springs.store().link.data();
    for (const FJoint* j : network->fjoints_)
        if (const int64_t k = j ? springs.indexOf(j->spring_) : -1; k >= 0 && runsBeside(links[k].kind))
            out.push_back(k);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

const std::vector<int64_t>& CompanionJointSprings::of(const FluidJoint* network, SpringList& springs) {
    if (!network) {
        springs_.clear();
        key_ = Key{};
        return springs_;
    }
    const Key key{network, springs.store().serial(), springs.store().kindEdits(), fjointlinks::edits(),
                  int64_t(springs.size())};
    const FJointArray& joints = network->fjoints_;
    if (key == key_ && joints.size() == joints_.size() && std::equal(joints.begin(), joints.end(), joints_.begin()))
        return springs_;
    find(network, springs, springs_);
    joints_.assign(joints.begin(), joints.end());
    key_ = key;
    ++builds_;
    return springs_;
}

} // namespace morvellattice
