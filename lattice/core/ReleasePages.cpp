#include "core/ReleasePages.h"

#include "core/BlockPass.h"

#include "worrin/FreedPages.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace morvellattice {

namespace {

using morvel::dropPages;
using morvel::PageRange;

// The whole pages of a buffer about to be freed; none for a small one.
PageRange wholePages(const void* data, size_t bytes) {
    return bytes < releasePagesMinimum ? PageRange{} : morvel::freedBlockPages(data, bytes);
}

} // namespace

void releasePages(const void* data, size_t bytes) { dropPages(wholePages(data, bytes)); }

void releasePagesOnPool(std::initializer_list<PageSpan> buffers) { releasePagesOnPool(std::vector<PageSpan>(buffers)); }

void releasePagesOnPool(const std::vector<PageSpan>& buffers) {
    // Pieces that end on 2 MB boundaries, so that none splits a huge page
    // another one drops; each is given back by one participant.
    constexpr uintptr_t piece = uintptr_t(2) << 20;
    std::vector<PageRange> pieces;
    for (const PageSpan& b : buffers) {
        const PageRange whole = wholePages(b.data, b.bytes);
        for (uintptr_t at = whole.begin; at < whole.end;) {
            const uintptr_t next = std::min(whole.end, (at + piece) & ~(piece - 1));
            pieces.push_back({at, next});
            at = next;
        }
    }
    runBlocks(pieces.size(), 1, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            dropPages(pieces[i]);
        return pieces.size();
    });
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
