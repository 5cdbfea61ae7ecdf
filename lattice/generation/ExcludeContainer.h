#pragma once
// The model's exclusion regions as a singly linked list through
// Exclude::next, newest first. The container owns every region in it and
// deletes them through their virtual destructor.

namespace morvellattice {

class Exclude;

class ExcludeContainer {
public:
    ExcludeContainer() = default;
    ~ExcludeContainer() { clear(); }
    ExcludeContainer(const ExcludeContainer&) = delete;
    ExcludeContainer& operator=(const ExcludeContainer&) = delete;

    Exclude* head() const { return head_; }

    // Links region in front of the list and takes ownership.
    void pushFront(Exclude* region);
    // Deletes every region from the head onwards; the list is then empty.
    void clear();
    // Unlinks and deletes the first region (from the head) whose owner is
    // owner; nothing when none matches.
    void removeByOwner(const void* owner);

private:
    Exclude* head_ = nullptr;
};

} // namespace morvellattice
