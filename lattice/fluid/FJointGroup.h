#pragma once
// A group of fluid joints that the flow pass merged (neighbouring joints
// both almost fully saturated and joined by a wide enough channel). The
// network keeps its groups in a doubly linked list, newest first, and
// creates and merges them under its lock (FluidJoint::createGroup).
//
// Groups come from the pool "groupMemory" and go back there when merged
// away or when the network clears its list.

#include "fluid/FJoint.h"
#include "fluid/IFJGroup.h"

#include "worrin/BlockMemory.h"

#include <cstdint>
#include <set>
#include <vector>

namespace morvellattice {

class Archive;
class IFJoint;

class FJgroup : public IFJGroup {
public:
    FJgroup() = default;
    virtual ~FJgroup() = default;
    FJgroup(const FJgroup&) = delete;
    FJgroup& operator=(const FJgroup&) = delete;

    MORVEL_POOLED(pool())
    // "groupMemory", 256000-byte blocks.
    static morvel::BlockMemory& pool();

    // ---- IFJGroup ----
    const IFJGroup* getNext() const override { return next_; }
    int getNumberFJoints() const override { return int(fjoints_.size()); }
    const IFJoint* getFJoint(int index) const override;

    // The members in insertion order.
    const std::vector<FJoint*>& members() const { return fjoints_; }
    // Appends joint and makes this its group (joint.group_).
    void addMember(FJoint& joint) {
        fjoints_.push_back(&joint);
        joint.group_ = this;
    }
    // Drops the members in removed; the others keep their order (group_ of
    // a dropped joint unchanged: the caller deletes it).
    void removeMembers(const std::set<const IFJoint*>& removed);

    // Moves the members of from to the end of into (each moved joint's
    // group_ becomes into), unlinks from from the list whose head is head
    // (a removed head hands the head to its successor) and deletes it.
    // Nothing when into and from are the same group or either is null.
    static void merge(FJgroup* into, FJgroup* from, FJgroup*& head);

    // The three group values (doubles), the member count (int32), then each
    // member's seq (int64). Restoring fills storedSeqs_ (fjoints_ is left
    // empty for the network to resolve); Exception for a count that is
    // negative or larger than the bytes left.
    void archive(Archive& ar);

private:
    std::vector<FJoint*> fjoints_; // in insertion order

public:
    // Pressure (Pa), fluid fraction and proppant concentration of the group.
    double groupValues_[3] = {0.0, 0.0, 0.0};
    FJgroup* next_ = nullptr;         // older group
    FJgroup* prev_ = nullptr;         // newer group
    std::vector<int64_t> storedSeqs_; // member numbers read by a restore

    // ---- Additions of other parts of the network (marked blocks) ----
};

} // namespace morvellattice
