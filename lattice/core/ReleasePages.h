#pragma once
// Gives the whole pages inside a heap buffer that is about to be freed back
// to the system. The allocator keeps freed blocks of a few MB in its heap,
// where blocks allocated after them pin them: a model build that drops
// thousands of such buffers (the nursery stores of nodes) would otherwise
// keep their pages resident for the life of the process. The allocator's
// own bookkeeping at the start of a freed block and after its end is left
// alone; the released pages read as zero if the allocator hands them out
// again. Buffers below releasePagesMinimum bytes are left to the allocator.

#include <cstddef>
#include <vector>

namespace morvellattice {

constexpr size_t releasePagesMinimum = size_t(64) << 10;

// Releases the pages of [data, data + bytes), a buffer that is freed next.
void releasePages(const void* data, size_t bytes);

// The same for the whole capacity of v, which is freed or reallocated next.
template <typename T> void releasePages(const std::vector<T>& v) { releasePages(v.data(), v.capacity() * sizeof(T)); }

} // namespace morvellattice
