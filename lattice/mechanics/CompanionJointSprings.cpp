#include "mechanics/CompanionJointSprings.h"

#include "core/SpringList.h"
#include "fluid/FJoint.h"
#include "fluid/FJointSpringLinks.h"
#include "fluid/FluidJoint.h"

#include <algorithm>
#include <cstring>

namespace morvellattice {

void CompanionJointSprings::find(const FluidJoint* network, const SpringList& springs, std::vector<int64_t>& out) {
    out.clear();
    if (!network) return;
    const SpringStore::Link* const links = springs.store().link.data();
    for (const FJoint* j : network->joints())
        if (const int64_t k = j ? springs.indexOf(j->spring_) : -1; k >= 0 && runsBeside(links[k].kind))
            out.push_back(k);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

const std::vector<int64_t>& CompanionJointSprings::of(const FluidJoint* network, SpringList& springs) {
    if (!network) {
        springs_.clear();
        joints_.clear();
        jointLinks_.clear();
        key_ = Key{};
        return springs_;
    }
    SpringStore& store = springs.store();
    const Key key{network, store.serial(), store.edits(), int64_t(springs.size())};
    const uint64_t linkEdits = fjointlinks::edits();
    const uint64_t kindEdits = store.kindEdits(); // edits() as taken above, and the breaks
    const FJointArray& joints = network->joints();
    const size_t kept = joints_.size(), now = joints.size();
    const bool sameKey = key == key_; // never the key before a first find
    // The joints of the list as it was, in their places (pointers compared as bytes).
    const bool prefix =
        now >= kept && (kept == 0 || std::memcmp(joints.data(), joints_.data(), kept * sizeof(FJoint*)) == 0);
    // Appended joints only: those kept link the springs they linked.
    auto keptLinks = [&] {
        for (size_t i = 0; i < kept; ++i)
            if ((joints[i] ? joints[i]->spring_ : nullptr) != jointLinks_[i]) return false;
        return true;
    };
    const SpringStore::Link* const links = store.link.data();
    auto keepBeside = [links](std::vector<int64_t>& ks) {
        ks.erase(std::remove_if(ks.begin(), ks.end(), [links](int64_t k) { return !runsBeside(links[k].kind); }),
                 ks.end());
    };
    if (sameKey && prefix && now == kept && linkEdits == linkEdits_) {
        if (kindEdits == kindEdits_) return springs_;
        // Breaks alone (other kind edits move edits()): a broken spring
        // runs beside no companion, so only springs listed may leave.
        keepBeside(springs_);
    } else if (sameKey && prefix && keptLinks()) {
        // Joints appended, the others' springs where they were; the kinds
        // of those moved by breaks alone, as above.
        added_.clear();
        for (size_t i = kept; i < now; ++i) {
            const FJoint* const j = joints[i];
            jointLinks_.push_back(j ? j->spring_ : nullptr);
            if (const int64_t k = j ? springs.indexOf(j->spring_) : -1; k >= 0) added_.push_back(k);
        }
        joints_.insert(joints_.end(), joints.begin() + std::ptrdiff_t(kept), joints.end());
        std::sort(added_.begin(), added_.end());
        // Through the kept scratch list: an in-place merge would take a buffer each time.
        auto mergeIn = [this](std::vector<int64_t>& into, const std::vector<int64_t>& more) {
            if (more.empty()) return;
            merged_.resize(into.size() + more.size());
            std::merge(into.begin(), into.end(), more.begin(), more.end(), merged_.begin());
            merged_.erase(std::unique(merged_.begin(), merged_.end()), merged_.end());
            into.swap(merged_);
        };
        keepBeside(springs_);
        keepBeside(added_);
        mergeIn(springs_, added_);
        linkEdits_ = linkEdits;
        if (now > kept) ++appends_;
    } else {
        springs_.clear();
        jointLinks_.clear();
        for (const FJoint* j : joints) {
            jointLinks_.push_back(j ? j->spring_ : nullptr);
            if (const int64_t k = j ? springs.indexOf(j->spring_) : -1; k >= 0) springs_.push_back(k);
        }
        keepBeside(springs_);
        std::sort(springs_.begin(), springs_.end());
        springs_.erase(std::unique(springs_.begin(), springs_.end()), springs_.end());
        joints_.assign(joints.begin(), joints.end());
        key_ = key;
        linkEdits_ = linkEdits;
        ++finds_;
    }
    kindEdits_ = kindEdits;
    ++builds_;
    return springs_;
}

} // namespace morvellattice
