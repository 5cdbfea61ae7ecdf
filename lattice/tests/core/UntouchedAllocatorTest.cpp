// A vector of the untouched allocator adds elements without writing them;
// assignOnPool writes every one of them on the worker pool, and keptInOrder
// filters on it in index order.

#include "core/BlockPass.h"
#include "core/ReleasePages.h"

#include "PoolScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using namespace morvellattice;

TEST(UntouchedAllocator, AssignOnPoolWritesEveryElementAtAnySizeAndThreadCount) {
    pooltest::PoolScope scope;
    // Sizes around the pass's smallest block (4096) and one of many blocks;
    // each vector held other values, more or fewer, before.
    const size_t sizes[] = {0, 1, 4095, 4096, 4097, 3 * 4096 + 5, 200000};
    for (const uint32_t threads : {0u, 1u, 3u}) {
        pooltest::PoolScope::use(threads);
        for (const size_t n : sizes)
            for (const size_t before : {size_t(0), n / 2, n + 7}) {
                UntouchedVector<int64_t> v(before);
                std::fill(v.begin(), v.end(), int64_t(-5));
                assignOnPool(v, n, int64_t(42));
                ASSERT_EQ(v.size(), n) << threads << " threads, " << before << " before";
                for (size_t i = 0; i < n; ++i)
                    ASSERT_EQ(v[i], 42) << "element " << i << " of " << n << ", " << threads << " threads";
            }
    }
}

TEST(BlockPass, KeptInOrderIsTheSerialFilterAtAnySizeAndThreadCount) {
    pooltest::PoolScope scope;
    // Kept entries thin and bunched, so that some blocks keep none.
    auto keep = [](int64_t v) { return v % 7 == 3 || (v / 5000) % 9 == 4; };
    for (const uint32_t threads : {0u, 1u, 3u, 8u})
        for (const size_t n : {size_t(0), size_t(1), size_t(4097), size_t(300000)}) {
            pooltest::PoolScope::use(threads);
            std::vector<int64_t> items(n);
            for (size_t i = 0; i < n; ++i)
                items[i] = int64_t((i * 2654435761u) % 1000003);
            std::vector<int64_t> serial;
            for (int64_t v : items)
                if (keep(v)) serial.push_back(v);
            EXPECT_EQ(keptInOrder(items, keep), serial) << n << " items, " << threads << " threads";
        }
}

TEST(UntouchedAllocator, ConstructsWhatItIsGivenAndKeepsTheBaseAlignment) {
    // Only the value-initialising construct is left out: copies, pushes and
    // fills with a value construct as usual.
    UntouchedVector<double> v(3, 2.5);
    v.push_back(4.0);
    v.resize(6, 7.0);
    const UntouchedVector<double> copy = v;
    EXPECT_EQ(copy, (UntouchedVector<double>{2.5, 2.5, 2.5, 4.0, 7.0, 7.0}));
    v.resize(2);
    v.resize(3); // the added element is not written: the value left there is any
    EXPECT_EQ(v[1], 2.5);

    struct alignas(64) Line {
        double v[8];
    };
    std::vector<Line, UntouchedAllocator<PageAllocator<Line, 64>>> small(3), large(hugePagesMinimum / sizeof(Line) + 1);
    EXPECT_EQ(uintptr_t(small.data()) % 64, 0u);
    EXPECT_EQ(uintptr_t(large.data()) % (uintptr_t(2) << 20), 0u) << "large buffers still on huge-page boundaries";
    assignOnPool(large, large.size(), Line{{1, 2, 3, 4, 5, 6, 7, 8}});
    EXPECT_EQ(large.back().v[7], 8.0);
}

} // namespace
