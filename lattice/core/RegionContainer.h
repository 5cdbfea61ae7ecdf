#pragma once
// The model's regions: a singly linked list that owns its regions, newest
// first. The model creates one empty container and destroys it with the
// model.
//
// Saved form (Archive primitives): format version (int32, 1), region count
// (int32), then per region in list order its type (int32) and its body.
// A restore replaces the contents; it creates each region from its type and
// puts it at the front, so the restored list runs in the reverse of the
// saved order.

#include "gorsk/Vector.h"

#include <cstdint>

namespace morvellattice {

class Archive;
class Region_base;

class RegionContainer {
public:
    RegionContainer() = default;
    ~RegionContainer();
    RegionContainer(const RegionContainer&) = delete;
    RegionContainer& operator=(const RegionContainer&) = delete;

    // Takes region and puts it at the front of the list.
    void add(Region_base* region);
    // Destroys every region; the list is empty afterwards.
    void clear();
    Region_base* head() const { return head_; }
    int32_t count() const;

    // Asks every region in list order; among those answering a number >= 0,
    // the one of highest priority wins, a later one only with a strictly
    // higher priority, and only priorities above 0 count. Sets id and
    // returns true when a region wins; otherwise id is left unchanged.
    bool regionAt(const DVect3& p, int& id) const;

    // Store: Exception "Invalid Region type" for a region whose type does not
    // match its kind, or is neither 0 nor 1, so no file is written that a
    // restore refuses. Restore: the count is checked against the bytes left;
    // a type other than 0 or 1 throws "Invalid Region type", keeping the
    // regions read before it; a truncated body throws the archive's error.
    void archive(Archive& ar);

    // The format version of the saved form; a restore reads it into this
    // process-wide value, which later saves write.
    static int32_t formatVersion;

private:
    Region_base* head_ = nullptr;
};

} // namespace morvellattice
