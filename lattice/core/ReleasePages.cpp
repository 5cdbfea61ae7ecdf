#include "core/ReleasePages.h"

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

} // namespace morvellattice
