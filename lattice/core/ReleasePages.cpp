#include "core/ReleasePages.h"

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace morvellattice {

void releasePages(const void* data, size_t bytes) {
#if defined(__linux__)
    if (!data || bytes < releasePagesMinimum) return;
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    // The allocator writes its free-list links into the first bytes of a
    // freed block: the first page stays.
    constexpr uintptr_t allocatorHead = 64;
    const uintptr_t begin = (uintptr_t(data) + allocatorHead + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(data) + bytes) & ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
#else
    (void)data;
    (void)bytes;
#endif
}

namespace {

constexpr size_t hugePage = size_t(2) << 20;

size_t smallAlignment(size_t alignment) { return std::max(alignment, size_t(__STDCPP_DEFAULT_NEW_ALIGNMENT__)); }

} // namespace

void* allocatePages(size_t bytes, size_t alignment) {
    if (bytes < hugePagesMinimum) return ::operator new(bytes, std::align_val_t(smallAlignment(alignment)));
    // Whole huge pages, so that the last one lies inside the buffer too.
    const size_t rounded = (bytes + hugePage - 1) & ~(hugePage - 1);
    void* const data = ::operator new(rounded, std::align_val_t(hugePage));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(data, rounded, MADV_HUGEPAGE); // advice only: a refusal leaves small pages
#endif
    return data;
}

void freePages(void* data, size_t bytes, size_t alignment) {
    if (bytes < hugePagesMinimum)
        ::operator delete(data, std::align_val_t(smallAlignment(alignment)));
    else
        ::operator delete(data, std::align_val_t(hugePage));
}

} // namespace morvellattice
