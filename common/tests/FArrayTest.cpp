// FArray keeps its first elements inline and all of them in order once it
// moves to the heap.

#include "gorsk/FArray.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FArray, keepsOrderAcrossTheMoveToTheHeap) {
    FArray<int, 4> a;
    std::vector<int> expected;
    for (int i = 0; i < 10; ++i) {
        a.push_back(i * i);
        expected.push_back(i * i);
        EXPECT_EQ(i < 4, a.isInline()) << i;
        ASSERT_EQ(expected.size(), a.size());
        EXPECT_EQ(expected, std::vector<int>(a.begin(), a.end())) << i;
    }
    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(a.isInline());
    a.push_back(7);
    EXPECT_EQ(7, a[0]);
}
