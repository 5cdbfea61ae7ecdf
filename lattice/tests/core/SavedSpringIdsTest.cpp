#include "core/SavedSpringIds.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using morvellattice::SavedSpringIds;

namespace {

// Global ids as a split run makes them: position keys far apart, some with
// their high word set, given in the order the numbers come (not by id).
const std::vector<std::pair<int64_t, int64_t>> keyedSprings = {
    {7997379465791920344LL, 0}, {12, 1}, {int64_t(1) << 32, 2},           {(int64_t(1) << 32) - 1, 3},
    {4398046511104LL + 5, 4},   {0, 5},  {INT64_MAX, int64_t(INT32_MAX)},
};

SavedSpringIds filled(const std::vector<std::pair<int64_t, int64_t>>& entries) {
    SavedSpringIds table;
    table.start(entries.size());
    for (const auto& [id, number] : entries)
        table.add(id, number);
    table.finish();
    return table;
}

} // namespace

// Every id finds its number, the ids between them (and the neighbours of
// the 32-bit word boundary) find none.
TEST(SavedSpringIds, findsEachNumberByItsIdAndNoneBetween) {
    const SavedSpringIds table = filled(keyedSprings);
    EXPECT_EQ(table.size(), keyedSprings.size());
    for (const auto& [id, number] : keyedSprings) {
        EXPECT_EQ(table.value(id, -1), number) << id;
        EXPECT_TRUE(table.contains(id)) << id;
    }
    for (const int64_t absent : {int64_t(1), int64_t(13), (int64_t(1) << 32) + 1, (int64_t(1) << 32) - 2, int64_t(-1),
                                 INT64_MAX - 1, int64_t(12) + (int64_t(1) << 32)}) {
        EXPECT_EQ(table.value(absent, -7), -7) << absent;
        EXPECT_FALSE(table.contains(absent)) << absent;
    }
}

// A refused fill names the spring and leaves the table empty: the sections
// after it then find no number rather than a wrong one.
TEST(SavedSpringIds, refusesASharedIdOrANumberBeyondTheFilesAndEmpties) {
    struct Case {
        const char* name;
        std::vector<std::pair<int64_t, int64_t>> entries;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"shared id", {{40, 0}, {7, 1}, {40, 2}}, "two springs share the global id 40"},
        {"shared high id", {{int64_t(3) << 40, 0}, {int64_t(3) << 40, 1}}, "share the global id 3298534883328"},
        {"negative number", {{40, 0}, {41, -1}}, "spring 41 has the number -1"},
        {"number past int32", {{40, 0}, {41, int64_t(INT32_MAX) + 1}}, "spring 41 has the number 2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedSpringIds table;
        table.insert(99, 9); // from before: dropped by start
        try {
            filled(c.entries);
            ADD_FAILURE() << "no failure";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        table.start(c.entries.size());
        EXPECT_TRUE(table.isEmpty());
        EXPECT_THROW(
            {
                for (const auto& [id, number] : c.entries)
                    table.add(id, number);
                table.finish();
            },
            Exception);
        EXPECT_TRUE(table.isEmpty());
        EXPECT_EQ(table.value(40, -1), -1);
    }
}

// Entries set by hand keep the list sorted: a replaced number, a dropped
// id, an out-of-range number refused with the list unchanged, and clear.
TEST(SavedSpringIds, entriesSetOneAtATimeKeepTheLookups) {
    SavedSpringIds table = filled(keyedSprings);
    table.insert(12, 30);
    table.insert(13, 31);
    table.insert(-5, 32);
    table.remove(0);
    table.remove(14); // none
    EXPECT_THROW(table.insert(15, -2), Exception);
    EXPECT_EQ(table.size(), keyedSprings.size() + 1);
    EXPECT_EQ(table.value(12, -1), 30);
    EXPECT_EQ(table.value(13, -1), 31);
    EXPECT_EQ(table.value(-5, -1), 32);
    EXPECT_EQ(table.value(0, -1), -1);
    EXPECT_EQ(table.value(15, -1), -1);
    EXPECT_EQ(table.value(7997379465791920344LL, -1), 0);
    table.clear();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.value(12, -1), -1);
}
