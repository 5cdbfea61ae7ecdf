/*
 * Keeps groups of fluid joints, which are linked in a list through prev_ and next_ while member
 * joints point back through group_. Merging moves the members and deletes the emptied group. A
 * state file holds members as sequence numbers, so a restore leaves the member list empty and the
 * numbers in storedSeqs_, to be turned into joints afterwards.
 */
#include "fluid/FJointGroup.h"

#include "core/Archive.h"
#include "fluid/FJoint.h"

#include <algorithm>

namespace morvellattice {

namespace {
// Makes the pool during static initialisation instead of at its first use in the run.
[[maybe_unused]] morvel::BlockMemory& poolAtLoad = FJgroup::pool();
}

morvel::BlockMemory& FJgroup::pool() {
    static morvel::BlockMemory memory(256000, "groupMemory");
    return memory;
}

const IFJoint* FJgroup::getFJoint(int index) const { return fjoints_[size_t(index)]; }

// Keeps the order of the remaining members; group_ of the removed joints is not touched.
void FJgroup::removeMembers(const std::set<const IFJoint*>& removed) {
    fjoints_.erase(
        std::remove_if(fjoints_.begin(), fjoints_.end(), [&removed](const FJoint* j) { return removed.count(j) != 0; }),
        fjoints_.end());
}

void FJgroup::merge(FJgroup* into, FJgroup* from, FJgroup*& head) {
    if (!into || !from || into == from) return;
    into->fjoints_.reserve(into->fjoints_.size() + from->fjoints_.size());
    for (FJoint* joint : from->fjoints_) {
        into->fjoints_.push_back(joint);
        if (joint) joint->group_ = into;
    }
    from->fjoints_.clear();
    // Unlinks the group from its neighbours and the head before the delete, or they would point to
    // freed memory.
    if (from->prev_) from->prev_->next_ = from->next_;
    if (from->next_) from->next_->prev_ = from->prev_;
    if (head == from) head = from->next_;
    delete from;
}

void FJgroup::archive(Archive& ar) {
    for (double& v : groupValues_)
        ar.archiveDouble(v);
    if (ar.isStore()) {
        int32_t count = int32_t(fjoints_.size());
        ar.archiveInt32(count);
        for (FJoint* joint : fjoints_) {
            // A null member is stored as -1, so the count still matches.
            int64_t seq = joint ? joint->seq_ : -1;
            ar.archiveInt64(seq);
        }
        return;
    }
    int32_t count = 0;
    ar.archiveCount(count, sizeof(int64_t));
    fjoints_.clear();
    // Grown while reading: a stream of unknown length bounds no count.
    storedSeqs_.clear();
    if (ar.bytesRemaining() >= 0) storedSeqs_.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        int64_t seq = 0;
        ar.archiveInt64(seq);
        storedSeqs_.push_back(seq);
    }
}

} // namespace morvellattice
