#pragma once
// The whole pages of a heap block about to be freed, and their release to
// the system: the allocator writes its free-list links into the first
// bytes of a freed block, so the page holding them stays. The contents of
// released pages read as zeros afterwards.

#include <cstddef>
#include <cstdint>

namespace morvel {

struct PageRange {
    uintptr_t begin = 0, end = 0; // [begin, end), page aligned; empty when begin == end
};

// The whole pages of [data, data + bytes) past the allocator's head;
// empty for a null or small block.
PageRange freedBlockPages(const void* data, std::size_t bytes);
// Gives the pages of r back to the system (MADV_DONTNEED).
void dropPages(const PageRange& r);

} // namespace morvel
