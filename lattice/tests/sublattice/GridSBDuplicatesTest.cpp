// The duplicate-spring reports of the sub-lattice: inside one zone (tests 1
// and 2 after the zone's summary) and between two zones (tests 3 and 4).

#include "sublattice/GridSB.h"
#include "sublattice/ZoneSB.h"

#include "core/SpringSB.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <utility>
#include <vector>

using namespace morvellattice;

namespace {

using Ends = std::vector<std::pair<int64_t, int64_t>>;

// Springs with ids 1, 2, ... over the given ends.
void fill(ZoneSB& zone, const Ends& ends) {
    // Numbering starts anew for each call, so springs in two zones can share an id; the last
    // report of this file names spring 1 of both.
    int64_t id = 0;
    for (const auto& [a, b] : ends) {
        SpringSB* s = new SpringSB;
        s->id_ = ++id;
        s->setEnd1(a);
        s->setEnd2(b);
        zone.springs().push_back(s);
    }
}

// The first spring of such a list is no duplicate, so n equal springs count as n - 1.
Ends repeated(int n, int64_t a, int64_t b) { return Ends(size_t(n), {a, b}); }

// The ends are i and i + 100. For the 40 springs used below the two ranges do not meet, so no
// spring is the reverse of another.
Ends distinct(int n) {
    Ends out;
    for (int i = 0; i < n; ++i)
        out.push_back({i, i + 100});
    return out;
}

int countLines(const QStringList& lines, const QString& prefix) {
    int n = 0;
    for (const QString& l : lines)
        n += l.startsWith(prefix);
    return n;
}

// Two unit zones side by side along x. The cases build a new one each time, so springs do not pile
// up between them.
struct TwoZones {
    GridSB grid;
    TwoZones() { grid.createZones(DCube(DVect3(0, 0, 0), DVect3(2, 1, 1)), 1.0, nullptr); }
    ZoneSB& zone(int i) { return *grid.zoneSB(i); }
};

} // namespace

TEST(ZoneSBDuplicates, reportsTheSummaryAndBothTests) {
    TwoZones g;
    fill(g.zone(1), {{3, 7}, {3, 7}});
    g.zone(1).setActive(true, nullptr);
    // These two figures differ from the two springs actually in the zone, which shows that the
    // report prints the stored fields. The node count is 0 although the springs name nodes 3 and
    // 7, because no nodes were filed in the zone.
    g.zone(1).strainedSprings_ = 4;
    g.zone(1).totalSprings_ = 9;
    EXPECT_EQ(QString("Zone index=1\n"
                      " active\n"
                      "No. of springs 2\n"
                      "No. of nodes 0\n"
                      "No strained springs 4\n"
                      "No total springs 9\n"
                      "Test(1) Spring 2 Nodes 3-7 is duplicate\n"
                      "Test (1) Number of duplicates in for zone 1 is 1\n"
                      "Test (2) Number of duplicates in for zone 1 is 0"),
              g.zone(1).checkDuplicates());
    EXPECT_EQ(QString(" not active"), g.zone(0).report()[1]);
}

TEST(ZoneSBDuplicates, countsSameAndOppositeOrder) {
    struct Case {
        const char* what;
        Ends ends;
        int test1;
        int test1Lines;
        int test2;
        int test2Lines;
    };
    // Test 1 counts repeats in the same order and test 2 springs that have a reversed partner, so
    // an opposite pair counts twice and a node joined to itself matches itself once. At most 29
    // lines are printed per test while the count goes on: 41 equal springs give 40 duplicates but
    // 29 lines. Twenty springs each way give 19 + 19 = 38 for test 1 and 40 for test 2.
    const Case cases[] = {
        {"no springs", {}, 0, 0, 0, 0},
        {"same order twice", {{3, 7}, {3, 7}}, 1, 1, 0, 0},
        {"opposite order", {{3, 7}, {7, 3}}, 0, 0, 2, 2},
        {"a node joined to itself", {{5, 5}}, 0, 0, 1, 1},
        {"forty same-order duplicates", repeated(41, 3, 7), 40, 29, 0, 0},
        {"forty opposite pairs",
         [] {
             Ends e = repeated(20, 3, 7);
             const Ends back = repeated(20, 7, 3);
             e.insert(e.end(), back.begin(), back.end());
             return e;
         }(),
         38, 29, 40, 29},
    };
    for (const Case& c : cases) {
        TwoZones g;
        fill(g.zone(0), c.ends);
        const QStringList lines = g.zone(0).checkDuplicates().split('\n');
        // Six summary lines, then the lines of each test followed by its total.
        EXPECT_EQ(6 + c.test1Lines + 1 + c.test2Lines + 1, lines.size()) << c.what;
        EXPECT_EQ(c.test1Lines, countLines(lines, "Test(1) Spring ")) << c.what;
        EXPECT_EQ(c.test2Lines, countLines(lines, "(Test (2) Spring ")) << c.what;
        EXPECT_TRUE(lines.contains(QString("Test (1) Number of duplicates in for zone 0 is %1").arg(c.test1)))
            << c.what;
        EXPECT_EQ(QString("Test (2) Number of duplicates in for zone 0 is %1").arg(c.test2), lines.last()) << c.what;
    }
}

TEST(GridSBDuplicates, comparesTwoZones) {
    struct Case {
        const char* what;
        Ends a;
        Ends b;
        bool sameZone;
        int test3;
        int test3Lines;
        int test4;
    };
    // Test 3 finds only reversed pairs, test 4 either order. Test 3 keeps counting after its 29
    // printed lines; test 4 stops at 31, both in lines and in count, so one number serves for
    // both. A zone compared with itself matches every spring with itself, which only test 4
    // reports.
    const Case cases[] = {
        {"no springs", {}, {}, false, 0, 0, 0},
        {"opposite order across", {{3, 7}, {1, 2}}, {{7, 3}}, false, 1, 1, 1},
        {"same order across", {{3, 7}}, {{3, 7}}, false, 0, 0, 1},
        {"a zone of forty against itself", distinct(40), {}, true, 0, 0, 31},
        {"forty opposite duplicates", repeated(40, 3, 7), {{7, 3}}, false, 40, 29, 31},
    };
    for (const Case& c : cases) {
        TwoZones g;
        fill(g.zone(0), c.a);
        fill(g.zone(1), c.b);
        const QStringList lines =
            g.grid.checkConnectivity(&g.zone(0), c.sameZone ? &g.zone(0) : &g.zone(1)).split('\n');
        // The prefix ends in "Spring " so that the line with the total is not counted.
        EXPECT_EQ(c.test3Lines, countLines(lines, "Test (3) Spring ")) << c.what;
        EXPECT_EQ(c.test4, countLines(lines, "Test (4) Spring ")) << c.what;
        EXPECT_TRUE(lines.contains(QString("Test (3): Number of duplicates in these zones: %1").arg(c.test3)))
            << c.what;
        EXPECT_EQ(QString("Test (4): Number of duplicates in these zones: %1").arg(c.test4), lines.last()) << c.what;
        EXPECT_EQ(c.test3Lines + 1 + c.test4 + 1, lines.size()) << c.what;
    }
    TwoZones g;
    fill(g.zone(0), {{3, 7}});
    fill(g.zone(1), {{7, 3}});
    EXPECT_EQ(QString("Test (3) Spring 1 Nodes 3-7 is duplicate\n"
                      "Test (3): Number of duplicates in these zones: 1\n"
                      "Test (4) Spring 1 is duplicate of spring 1 Nodes 3-7, 7-3 3-7\n"
                      "Test (4): Number of duplicates in these zones: 1"),
              g.grid.checkConnectivity(&g.zone(0), &g.zone(1)));
    // A null zone is accepted and gives the two totals with zero, without any spring lines.
    EXPECT_EQ(QString("Test (3): Number of duplicates in these zones: 0\n"
                      "Test (4): Number of duplicates in these zones: 0"),
              g.grid.checkConnectivity(nullptr, &g.zone(1)));
}
