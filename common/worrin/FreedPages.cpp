/*
 * Rounds a block inward to whole pages and hands them to madvise; off Linux the range is empty and
 * nothing is released.
 */
#include "worrin/FreedPages.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace morvel {

PageRange freedBlockPages(const void* data, std::size_t bytes) {
#if defined(__linux__)
    if (!data) return {};
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    constexpr uintptr_t allocatorHead = 64;
    // With 4096-byte pages, 0x3000 bytes at 0x1010 give begin 0x2000 and end 0x4000, two pages.
    const uintptr_t begin = (uintptr_t(data) + allocatorHead + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(data) + bytes) & ~(page - 1);
    return end > begin ? PageRange{begin, end} : PageRange{};
#else
    (void)data;
    (void)bytes;
    return {};
#endif
}

void dropPages(const PageRange& r) {
#if defined(__linux__)
    if (r.end > r.begin) madvise(reinterpret_cast<void*>(r.begin), r.end - r.begin, MADV_DONTNEED);
#else
    (void)r;
#endif
}

} // namespace morvel
