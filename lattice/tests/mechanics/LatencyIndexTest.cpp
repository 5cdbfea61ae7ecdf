// The latency index answers as the walk over every recent break does: a
// break other than the candidate's own spring strictly inside its radius
// holds the candidate back, wherever the cells fall.

#include "mechanics/LatencyIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace morvellattice;

namespace {

struct Break {
    DVect3 p;
    const SpringML* spring;
};

bool walk(const std::vector<Break>& breaks, const DVect3& c, double t, const SpringML* spring) {
    for (const Break& b : breaks) {
        if (!b.spring || b.spring == spring) continue;
        const DVect3 d = b.p - c;
        if (d.dot(d) < t) return true;
    }
    return false;
}

// Stand-ins for springs: only their addresses are compared.
const SpringML* springNo(size_t i) { return reinterpret_cast<const SpringML*>(0x1000 + 16 * i); }

} // namespace

TEST(LatencyIndex, answersAsTheWalkOverEveryBreak) {
    const struct {
        const char* name;
        double cell;   // m
        double extent; // m: breaks and candidates within +-extent
        double radius; // m: of the candidates, up to this
        size_t breaks;
    } cases[] = {
        {"radius about a cell", 0.5, 5.0, 0.6, 400},
        {"radius many cells: every entry walked", 0.01, 1.0, 0.9, 200},
        {"few breaks", 1.0, 3.0, 1.0, 3},
        {"negative coordinates far out", 0.25, 1e6, 0.3, 300},
    };
    std::mt19937 g(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uniform_real_distribution<double> at(-c.extent, c.extent), radius(0.0, c.radius);
        LatencyIndex index(c.cell);
        std::vector<Break> breaks;
        for (size_t i = 0; i < c.breaks; ++i) {
            // Clusters of breaks: every fourth sits near the one before it.
            const DVect3 p = i % 4 == 3 ? breaks.back().p + DVect3(0.1 * c.radius, 0.0, -0.05 * c.radius)
                                        : DVect3(at(g), at(g), at(g));
            const SpringML* s = i % 17 == 5 ? nullptr : springNo(i);
            breaks.push_back(Break{p, s});
            index.add(p, s);
        }
        size_t heldBack = 0;
        for (int q = 0; q < 2000; ++q) {
            // Candidates at random, next to a break, and a break's own spring.
            const size_t near = size_t(q) % breaks.size();
            const DVect3 p = q % 3 == 0 ? DVect3(at(g), at(g), at(g)) : breaks[near].p + DVect3(radius(g), 0.0, 0.0);
            const SpringML* own = q % 5 == 0 ? breaks[near].spring : springNo(100000 + size_t(q));
            const double r = radius(g);
            const bool expected = walk(breaks, p, r * r, own);
            ASSERT_EQ(index.anyWithin(p, r * r, own), expected) << "query " << q;
            heldBack += expected ? 1 : 0;
        }
        EXPECT_GT(heldBack, 0u);
    }
}

TEST(LatencyIndex, aBreakExactlyOnTheRadiusDoesNotHoldBack) {
    LatencyIndex index(1.0);
    index.add(DVect3(2.0, 0.0, 0.0), springNo(1));
    EXPECT_FALSE(index.anyWithin(DVect3(0.0, 0.0, 0.0), 4.0, springNo(2)));
    EXPECT_TRUE(index.anyWithin(DVect3(0.0, 0.0, 0.0), std::nextafter(4.0, 5.0), springNo(2)));
    EXPECT_FALSE(index.anyWithin(DVect3(2.0, 0.0, 0.0), 1.0, springNo(1))); // its own break
    EXPECT_FALSE(LatencyIndex(1.0).anyWithin(DVect3(), 1.0, nullptr));
}

// An index kept from step to step answers after each reset as a fresh one
// does: nothing of the breaks before stays, whether the next step holds
// fewer breaks, more (its table grows), none, or cells of another edge.
TEST(LatencyIndex, aResetIndexAnswersAsAFreshOne) {
    const struct {
        const char* name;
        double cell;
        size_t breaks;
    } steps[] = {
        {"first step", 0.5, 40},   {"fewer breaks", 0.5, 5},     {"none", 0.5, 0},
        {"more: grows", 0.5, 900}, {"smaller cells", 0.05, 120}, {"larger cells", 4.0, 60},
    };
    std::mt19937 g(5);
    std::uniform_real_distribution<double> at(-3.0, 3.0), radius(0.0, 0.8);
    LatencyIndex kept(1.0);
    size_t next = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        kept.reset(step.cell);
        LatencyIndex fresh(step.cell);
        std::vector<Break> breaks;
        for (size_t i = 0; i < step.breaks; ++i, ++next) {
            const Break b{DVect3(at(g), at(g), at(g)), springNo(next)};
            breaks.push_back(b);
            kept.add(b.p, b.spring);
            fresh.add(b.p, b.spring);
        }
        EXPECT_EQ(kept.size(), step.breaks);
        for (int q = 0; q < 500; ++q) {
            const DVect3 p(at(g), at(g), at(g));
            const double r = radius(g);
            const bool expected = walk(breaks, p, r * r, springNo(1000000));
            ASSERT_EQ(kept.anyWithin(p, r * r, springNo(1000000)), expected) << "query " << q;
            ASSERT_EQ(fresh.anyWithin(p, r * r, springNo(1000000)), expected) << "query " << q;
        }
    }
}
