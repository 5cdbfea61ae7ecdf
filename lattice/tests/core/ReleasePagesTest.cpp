// The pages of a buffer about to be freed go back to the system; what the
// allocator keeps at the start of the buffer stays, and the buffer is freed
// and reused as any other.

#include "core/ReleasePages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

} // namespace
