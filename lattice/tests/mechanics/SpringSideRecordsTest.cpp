// The cold groups of a spring stay out of memory for the springs that never
// need them: a generated plain lattice, stepped with forces and motion,
// creates no side record on an intact spring, and a breaking run creates one
// only on the springs that broke.

#include "ForceDisplacementSupport.h"

#include "core/SpringML.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/LawOfMotion.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace morvellattice;
using fdtest::StretchedCube;

namespace {

struct Group {
    const char* name;
    std::function<bool(const SpringML&)> exists;
};

const std::vector<Group>& groups() {
    static const std::vector<Group> all = {
        {"joint", [](const SpringML& s) { return s.sideRecords().joint.exists(); }},
        {"break", [](const SpringML& s) { return s.sideRecords().breakRecord.exists(); }},
        {"fluid link", [](const SpringML& s) { return s.sideRecords().link.exists(); }},
        {"facet", [](const SpringML& s) { return s.sideRecords().facet.contactPoint.mag2() != 0.0; }},
        {"aux", [](const SpringML& s) { return s.sideRecords().aux.exists(); }},
        {"crack", [](const SpringML& s) { return s.sideRecords().crack.exists(); }},
        {"side-record set", [](const SpringML& s) { return s.hasSideRecords(); }},
    };
    return all;
}

// Steps of forces and motion, one time unit apart.
void step(StretchedCube& t, int steps) {
    for (int i = 0; i < steps; ++i) {
        t.lattice.forcePass().pruneLatencyLists(t.lattice.failures(), t.cube.global);
        t.lattice.forcePass().forceDisplacementStep(t.lattice, t.cube.global, false, false, false, false);
        t.lattice.motion().lawOfMotion(t.lattice.nodeArray(), t.lattice.runSettings(), t.cube.global);
        t.cube.global.clock().time += 1.0;
    }
}

} // namespace

TEST(SpringSideRecords, intactPlainSpringsOfASteppedLatticeHoldNone) {
    StretchedCube t;
    // A stable time step and a strain far below any spring's strength.
    t.cube.global.clock().timeStep = 1e-7;
    t.lattice.setMechanicalTimeStep(1e-7);
    for (Node* n : t.lattice.nodeArray())
        n->vel() *= 1e-4;
    for (const SpringML* s : t.lattice.springs())
        for (const Group& g : groups())
            ASSERT_FALSE(g.exists(*s)) << g.name << " record of spring " << s->id_ << " after generation";
    // No fluid or thermal value either: the springs' value table is never made.
    ASSERT_FALSE(t.lattice.springs().store().hasValueTable());
    step(t, 5);
    ASSERT_EQ(0, t.lattice.brokenSpringCount());
    for (const SpringML* s : t.lattice.springs())
        for (const Group& g : groups())
            ASSERT_FALSE(g.exists(*s)) << g.name << " record of spring " << s->id_ << " after the steps";
    ASSERT_FALSE(t.lattice.springs().store().hasValueTable());
}

TEST(SpringSideRecords, aBreakingRunGivesRecordsOnlyToTheBrokenSprings) {
    StretchedCube t;
    step(t, 5);
    ASSERT_GT(t.lattice.brokenSpringCount(), 0);
    int withBreakRecord = 0;
    for (const SpringML* s : t.lattice.springs()) {
        if (s->brokenState() != 0) {
            withBreakRecord += s->sideRecords().breakRecord.exists() ? 1 : 0;
            continue;
        }
        for (const Group& g : groups())
            EXPECT_FALSE(g.exists(*s)) << g.name << " record of intact spring " << s->id_;
    }
    EXPECT_GT(withBreakRecord, 0);
}
