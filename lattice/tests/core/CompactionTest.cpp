// In-place compaction on the worker pool: the kept entries end at their
// ranks in their order, whatever the pattern of dropped entries and the
// thread count, each moved at most once.

#include "PoolScope.h"

#include "core/Compaction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace {

using morvellattice::compactInPlace;

struct Pattern {
    const char* name;
    size_t count;
    std::function<bool(size_t)> keep;
};

// Values i + 1 compacted in place through a put-aside store, as the node
// and spring stores use it; the number of times each entry was written.
std::vector<int64_t> compacted(const Pattern& p, std::vector<int>& writes) {
    std::vector<int64_t> v(p.count);
    for (size_t i = 0; i < p.count; ++i)
        v[i] = int64_t(i) + 1;
    std::vector<int64_t> aside;
    writes.assign(p.count, 0);
    const size_t kept = compactInPlace(
        p.count, p.keep,
        [&](size_t to, size_t from) {
            v[to] = v[from];
            ++writes[to];
        },
        [&](size_t n) { aside.assign(n, 0); }, [&](size_t k, size_t from) { aside[k] = v[from]; },
        [&](size_t to, size_t k) {
            v[to] = aside[k];
            ++writes[to];
        });
    v.resize(kept);
    return v;
}

TEST(CompactInPlace, keepsTheKeptEntriesInOrderAtEveryThreadCount) {
    std::mt19937 random(7);
    std::vector<char> sparse(200000), dense(200000);
    for (size_t i = 0; i < sparse.size(); ++i) {
        sparse[i] = random() % 50000 != 0; // a few dropped
        dense[i] = random() % 3 == 0;      // most dropped
    }
    const std::vector<Pattern> patterns = {
        {"empty", 0, [](size_t) { return true; }},
        {"all kept", 100000, [](size_t) { return true; }},
        {"none kept", 100000, [](size_t) { return false; }},
        {"first entry dropped", 100000, [](size_t i) { return i != 0; }},
        {"first half dropped", 100000, [](size_t i) { return i >= 50000; }},
        {"every other", 100001, [](size_t i) { return i % 2 == 1; }},
        {"a few dropped", sparse.size(), [&](size_t i) { return sparse[i] != 0; }},
        {"most dropped", dense.size(), [&](size_t i) { return dense[i] != 0; }},
    };
    pooltest::PoolScope scope;
    for (const Pattern& p : patterns) {
        std::vector<int64_t> expected;
        for (size_t i = 0; i < p.count; ++i)
            if (p.keep(i)) expected.push_back(int64_t(i) + 1);
        for (const uint32_t poolThreads : {0u, 1u, 7u}) {
            pooltest::PoolScope::use(poolThreads);
            std::vector<int> writes;
            EXPECT_EQ(compacted(p, writes), expected) << p.name << ", " << poolThreads + 1 << " participants";
            for (size_t i = 0; i < writes.size(); ++i)
                if (writes[i] > 1) ADD_FAILURE() << p.name << ": entry " << i << " written " << writes[i] << " times";
        }
    }
}

} // namespace
