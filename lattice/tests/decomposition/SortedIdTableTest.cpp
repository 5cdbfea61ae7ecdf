// The sorted id table against the rules of the hashed one: overwrites in
// both directions, a local's old global given up, out-of-order adds and the
// bulk assignment.
#include "decomposition/SortedIdTable.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

using morvelxd::SortedIdTable;

namespace {

// The rules the table must keep, written plainly with maps.
struct Reference {
    // The two maps need not mirror each other: after (0,5) and (1,5) both locals still name global
    // 5, but 5 answers only local 1.
    std::map<int64_t, int64_t> ids, indices;
    void add(int64_t local, int64_t global) {
        const auto old = ids.find(local);
        if (old != ids.end() && old->second != global) {
            const auto back = indices.find(old->second);
            // The old global is dropped only while it still points back at this local. With (0,5),
            // (1,5), (0,6), global 5 belongs to local 1 by the third add and must survive it.
            if (back != indices.end() && back->second == local) indices.erase(back);
        }
        ids[local] = global;
        // Written even when the pair is unchanged: after (0,5), (1,5), (1,7), global 5 has no
        // local although local 0 still names it, and adding (0,5) again restores the lookup.
        indices[global] = local;
    }
};

} // namespace

TEST(SortedIdTable, answersAsTheHashedRulesForEveryAddOrder) {
    using Adds = std::vector<std::pair<int64_t, int64_t>>;
    struct Case {
        const char* what;
        Adds adds;
    };
    const Case cases[] = {
        {"ascending globals", {{0, 10}, {1, 11}, {2, 15}}},
        {"descending globals", {{0, 30}, {1, 20}, {2, 10}}},
        {"a local overwritten", {{3, 30}, {3, 31}}},
        {"a global passed to another local", {{0, 5}, {1, 5}, {0, 6}}},
        {"a local moved back to a global another took", {{0, 5}, {1, 5}, {1, 7}, {0, 5}}},
        {"sparse locals", {{9, 79}, {2, 72}, {5, -3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SortedIdTable table;
        Reference reference;
        for (const auto& [local, global] : c.adds) {
            table.add(local, global);
            reference.add(local, global);
        }
        // Both scans run past the ids used above (locals 0 to 9, globals -3 to 79), so misses on
        // either side must give -1 too.
        for (int64_t local = -1; local < 12; ++local) {
            const auto it = reference.ids.find(local);
            EXPECT_EQ(table.global(local), it == reference.ids.end() ? -1 : it->second) << "local " << local;
        }
        for (int64_t global = -4; global < 81; ++global) {
            const auto it = reference.indices.find(global);
            EXPECT_EQ(table.local(global), it == reference.indices.end() ? -1 : it->second) << "global " << global;
        }
    }
    SortedIdTable table;
    EXPECT_THROW(table.add(-1, 4), std::out_of_range);
}

TEST(SortedIdTable, assignedGlobalsAnswerBothWaysAndTakingEmptiesTheTable) {
    const int64_t none = SortedIdTable::none;
    SortedIdTable table;
    table.add(0, 99);
    // The position is the local id, so global 40 is given to locals 0 and 3, and local 1 is a gap.
    table.assign({40, none, 7, 40, 12});
    EXPECT_EQ(table.global(1), -1);
    EXPECT_FALSE(table.has(1));
    EXPECT_EQ(table.global(4), 12);
    EXPECT_EQ(table.local(7), 2);
    EXPECT_EQ(table.local(40), 3) << "the highest local of a shared global answers";
    EXPECT_EQ(table.local(99), -1) << "assign replaces what was added";
    table.add(1, 8); // adds after an assignment go between the sorted ones
    EXPECT_EQ(table.local(8), 1);
    EXPECT_EQ(table.local(12), 4);

    const std::vector<int64_t> taken = table.takeGlobals();
    // The globals come back in local order, with the later add in slot 1 and the shared 40 in both
    // its places.
    EXPECT_EQ(taken, (std::vector<int64_t>{40, 8, 7, 40, 12}));
    EXPECT_EQ(table.global(0), -1);
    EXPECT_EQ(table.local(40), -1);
}
