// The platen-velocity slot of the lattice, as the kernel calls it during a
// run: it stores the new velocity and moves the platen nodes only along a
// valid direction code.

#include "../core/SpringTestModel.h"

#include "core/CalibrationState.h"
#include "core/ILattice.h"
#include "mechanics/LawOfMotion.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

using namespace morvellattice;

namespace {

struct PlatenModel {
    PlatenModel() : t({{0, 0, 1}, {0, 0, 2}}) {
        t.node(0).vel() = DVect3(1, 2, 3);
        t.node(1).vel() = DVect3(4, 5, 6);
        CalibrationState& s = t.lattice->motion().calibrationState();
        s.nodes = {0, 1};
        s.velocity = -0.5;
    }
    ILattice& lattice() { return *t.lattice; }
    CalibrationState& state() { return *t.lattice->motion().calibrationRecord(); }
    springtest::TestModel t;
};

} // namespace

// Codes 0, 1, 2 set the x, y or z velocity of every platen node; any other
// code stores the velocity and leaves every node velocity as it was.
TEST(PlatenVelocitySlot, onlyDirectionCodesZeroToTwoMoveThePlaten) {
    struct Case {
        int32_t direction;
        DVect3 first, second;
    };
    const Case cases[] = {{0, {-2, 2, 3}, {-2, 5, 6}},       {1, {1, -2, 3}, {4, -2, 6}},
                          {2, {1, 2, -2}, {4, 5, -2}},       {-1, {1, 2, 3}, {4, 5, 6}},
                          {3, {1, 2, 3}, {4, 5, 6}},         {5, {1, 2, 3}, {4, 5, 6}},
                          {INT32_MIN, {1, 2, 3}, {4, 5, 6}}, {INT32_MAX, {1, 2, 3}, {4, 5, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        PlatenModel m;
        m.state().direction = c.direction;
        EXPECT_NO_THROW(m.lattice().applyCalibrationVelocity(&m.t.global, DVect3(7, 8, -2)));
        EXPECT_EQ(-2.0, m.state().velocity);
        EXPECT_EQ(c.first, m.t.node(0).vel());
        EXPECT_EQ(c.second, m.t.node(1).vel());
    }
}

// A platen node index beyond the node array is an error, not a write past
// it; the model is needed only once there are platen nodes to move.
TEST(PlatenVelocitySlot, staleNodeIndexAndMissingModelAreErrors) {
    PlatenModel m;
    m.state().direction = 2;
    m.state().nodes = {0, 2};
    EXPECT_THROW(m.lattice().applyCalibrationVelocity(&m.t.global, DVect3(0, 0, 1)), std::out_of_range);

    m.state().nodes = {0};
    EXPECT_THROW(m.lattice().applyCalibrationVelocity(nullptr, DVect3(0, 0, 1)), Exception);
    m.state().nodes.clear();
    EXPECT_NO_THROW(m.lattice().applyCalibrationVelocity(nullptr, DVect3(0, 0, 9)));
    EXPECT_EQ(9.0, m.state().velocity);
}
