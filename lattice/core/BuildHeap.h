#pragma once
// The heap while a model is built. A build takes and frees many buffers of
// a few hundred KB to a few MB (bricks, windows, sort buffers, node
// nurseries); the allocator carves them from its heap once it has freed a
// mapped block of their size, and the small long-lived records made
// meanwhile land between them and pin the holes: tens of MB at 10^6 nodes
// stay resident beside the model for the life of the process. While a
// BuildHeap lives, every block of mappedMinimum bytes or more is a mapping
// of its own, given back whole when freed; afterwards blocks below
// mappedAfter come from the heap again and the heap's top is given back
// beyond trimmedAfter only, as the allocator's own rule would have them
// after such a build (its rule stays off once a threshold is set). Nothing
// where the allocator offers no such setting. The setting is the process's:
// a BuildHeap inside another leaves it to the outer one.

#include <cstddef>

namespace morvellattice {

class BuildHeap {
public:
    static constexpr size_t mappedMinimum = size_t(128) << 10;
    static constexpr size_t mappedAfter = size_t(32) << 20;
    static constexpr size_t trimmedAfter = 2 * mappedAfter;
    BuildHeap();
    ~BuildHeap();
    // Gives the heap's whole free pages back, wherever they lie (after a
    // stage whose buffers were not mapped of their own); nothing where the
    // allocator offers no such call.
    static void releaseFreePages();
    BuildHeap(const BuildHeap&) = delete;
    BuildHeap& operator=(const BuildHeap&) = delete;
};

} // namespace morvellattice
