// The pages of a buffer about to be freed go back to the system; what the
// allocator keeps at the start of the buffer stays, and the buffer is freed
// and reused as any other. Large buffers of the page allocator start on a
// 2 MB boundary and are marked for huge pages; small ones keep their
// alignment.

#include "core/ReleasePages.h"

#include "PoolScope.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace morvellattice;

// Resident bytes of this process (/proc/self/statm).
int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * int64_t(sysconf(_SC_PAGESIZE));
}

TEST(ReleasePages, ReturnsTheBuffersPages) {
    if (residentBytes() == 0) GTEST_SKIP() << "no /proc/self/statm";
    constexpr size_t bytes = size_t(16) << 20;
    std::vector<uint8_t> v(bytes, 0x5a); // touched: resident
    // The first call maps the page of its code (and those around it): made
    // before the count, so that only the buffer's pages tell.
    releasePages(nullptr, 0);
    const int64_t before = residentBytes();
    releasePages(v);
    const int64_t after = residentBytes();
    EXPECT_GE(before - after, int64_t(bytes) - (int64_t(64) << 10)) << "all but the first and the last page";
    EXPECT_EQ(v[0], 0x5a) << "the buffer's head stays";
    EXPECT_EQ(v[63], 0x5a);
    v = std::vector<uint8_t>(); // freed
    std::vector<uint8_t> again(bytes, 0x11);
    EXPECT_EQ(again[bytes / 2], 0x11);
}

TEST(ReleasePages, LeavesSmallAndEmptyBuffers) {
    std::vector<uint8_t> small(releasePagesMinimum - 1, 0x77);
    releasePages(small);
    for (size_t i = 0; i < small.size(); i += 4096)
        ASSERT_EQ(small[i], 0x77) << i;
    releasePages(std::vector<double>());
    releasePages(nullptr, size_t(1) << 30);
}

// Several buffers at once on the pool, in pieces cut at 2 MB boundaries:
// every whole page of each buffer reads 0 afterwards, the bytes before the
// first and after the last keep theirs, and a buffer below the minimum is
// left alone. With or without pool threads.
TEST(ReleasePages, ReturnsTheWholePagesOfEachBufferOnThePool) {
    for (const uint32_t threads : {0u, 3u}) {
        SCOPED_TRACE(threads);
        pooltest::PoolScope scope;
        pooltest::PoolScope::use(threads);
        std::vector<uint8_t> a((size_t(9) << 20) + 12345, 0x5a), b(size_t(3) << 20, 0x6b);
        std::vector<uint8_t> small(releasePagesMinimum - 1, 0x77);
        const int64_t before = residentBytes();
        releasePagesOnPool({pagesOf(a), pagesOf(b), pagesOf(small)});
        // All but a few pages at the ends of each buffer; what else the
        // call touches (its list of pieces, the pool's stacks) counts against it.
        if (before > 0) {
            EXPECT_GE(before - residentBytes(), int64_t(a.size() + b.size()) - (int64_t(256) << 10));
        }
        const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        for (const std::vector<uint8_t>* v : {&a, &b}) {
            const uintptr_t data = uintptr_t(v->data());
            const uintptr_t first = (data + 64 + page - 1) & ~(page - 1);
            const uintptr_t end = (data + v->capacity()) & ~(page - 1);
            const uint8_t fill = (*v)[0];
            for (uintptr_t at = data; at < data + v->size(); at += at + 512 < first || at >= end ? 1 : 512)
                ASSERT_EQ((*v)[at - data], at >= first && at < end ? 0 : fill) << at - data;
        }
        for (size_t i = 0; i < small.size(); i += 4096)
            ASSERT_EQ(small[i], 0x77) << i;
    }
}

// Whether the system gives transparent huge pages at all.
bool hugePagesOffered() {
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    return std::getline(f, line) && line.find("[never]") == std::string::npos;
}

// The THPeligible field of the mapping that holds address a (/proc/self/smaps), -1 if none.
int hugePageEligible(const void* a) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t lo = 0, hi = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> lo >> dash >> hi && dash == '-') {
            inside = uintptr_t(a) >= lo && uintptr_t(a) < hi;
            continue;
        }
        if (inside && line.rfind("THPeligible:", 0) == 0) return std::stoi(line.substr(12));
    }
    return -1;
}

TEST(PageAllocator, LargeBuffersOnHugePageBoundaries) {
    PageVector<double> large(hugePagesMinimum / sizeof(double) + 3, 1.5);
    EXPECT_EQ(uintptr_t(large.data()) % (uintptr_t(2) << 20), 0u);
    EXPECT_EQ(large.back(), 1.5);
    if (hugePagesOffered()) {
        const int eligible = hugePageEligible(large.data() + large.size() / 2);
        if (eligible >= 0) {
            EXPECT_EQ(eligible, 1) << "the buffer is marked for huge pages";
        }
    }
    // Growth past the bound moves the values into a marked buffer.
    PageVector<int32_t> grown(100, 7);
    grown.resize(hugePagesMinimum, 9);
    EXPECT_EQ(grown[99], 7);
    EXPECT_EQ(grown.back(), 9);
    EXPECT_EQ(uintptr_t(grown.data()) % (uintptr_t(2) << 20), 0u);
}

TEST(PageAllocator, SmallBuffersKeepTheirAlignment) {
    struct alignas(64) Line {
        double v[8];
    };
    std::vector<Line, PageAllocator<Line, 64>> lines(3);
    EXPECT_EQ(uintptr_t(lines.data()) % 64, 0u);
    PageVector<uint8_t> bytes(17, 3);
    bytes.push_back(4);
    EXPECT_EQ(bytes.size(), 18u);
    EXPECT_EQ(bytes[16], 3);
    PageVector<double> none;
    EXPECT_TRUE(none.empty());
}

} // namespace
