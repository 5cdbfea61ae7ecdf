#include "core/BuildHeap.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace morvellattice {

#if defined(__GLIBC__)
namespace {
std::atomic<int> depth{0};
}
#endif

BuildHeap::BuildHeap() {
#if defined(__GLIBC__)
    if (depth.fetch_add(1) == 0) mallopt(M_MMAP_THRESHOLD, int(mappedMinimum));
#endif
}

BuildHeap::~BuildHeap() {
#if defined(__GLIBC__)
    if (depth.fetch_sub(1) != 1) return;
    mallopt(M_MMAP_THRESHOLD, int(mappedAfter));
    // The heap's top goes back only beyond trimmedAfter: with the first
    // setting's 128 KB a step that frees a buffer of a few MB at the top
    // would give its pages back and fault them in again at every step.
    mallopt(M_TRIM_THRESHOLD, int(trimmedAfter));
    malloc_trim(0); // the top of the heap and the whole free pages in it
#endif
}

void BuildHeap::releaseFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace morvellattice
