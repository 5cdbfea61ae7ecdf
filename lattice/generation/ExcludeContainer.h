#pragma once
// The model's exclusion regions as a singly linked list through
// Exclude::next, newest first. The container owns every region in it and
// deletes them through their virtual destructor. Clearing writes
// " Destructing ExcludeContainer ..." to the debug trace (DebugTrace) on
// the output given at construction.

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class Exclude;

class ExcludeContainer {
public:
    // output: the model's kernel output for the debug trace, not owned; may
    // be null.
    explicit ExcludeContainer(morvel::IKernelOutput* output = nullptr) : output_(output) {}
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
    morvel::IKernelOutput* output_ = nullptr;
};

} // namespace morvellattice
