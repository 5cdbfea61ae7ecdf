#include "fluid/FlowCalibration.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvellattice;

TEST(FlowCalibrationFactor, followsTheTableWithItsEndRules) {
    const FlowCalibrationTable rising = {{0.5, 2.0}, {1.0, 4.0}, {2.0, 1.0}};
    struct Case {
        FlowCalibrationTable table;
        double argument, expected;
    };
    const Case cases[] = {
        {{}, 0.8, 0.0},             // no table: 0
        {{{3.0, 1.7}}, -10.0, 1.7}, // one pair: its factor for any argument
        {{{3.0, 1.7}}, 10.0, 1.7},
        {rising, 0.1, 2.0},             // below the first x
        {rising, 0.5, 2.0},             // at the first x
        {rising, 0.8, 2.0 + 2.0 * 0.6}, // linear in the bracket
        {rising, 1.0, 4.0},             // at an inner x: the next interval
        {rising, 1.5, 2.5},
        {rising, 2.0, 1.0}, // at the last x: the last factor
        {rising, 7.0, 1.0}, // beyond it
    };
    for (const Case& c : cases)
        EXPECT_NEAR(flowCalibrationFactor(c.table, c.argument), c.expected, 1e-14) << c.argument;
}

TEST(FlowCalibrationFactor, refusesCoincidentXAroundTheArgumentOnly) {
    // x = 1 and 1 + 5e-8 are closer than 1e-7.
    const FlowCalibrationTable table = {{0.0, 1.0}, {1.0, 2.0}, {1.0 + 5e-8, 3.0}, {2.0, 4.0}};
    for (double argument : {1.0, 1.0 + 1e-8}) {
        try {
            flowCalibrationFactor(table, argument);
            ADD_FAILURE() << "no exception at " << argument;
        } catch (const Exception& e) {
            EXPECT_STREQ("Values are inconsistent on table 'flow calibration factor'", e.what());
        }
    }
    // Arguments bracketed by other pairs are read normally.
    EXPECT_NEAR(flowCalibrationFactor(table, 0.5), 1.5, 1e-14);
    EXPECT_NEAR(flowCalibrationFactor(table, 1.5), 3.0 + (0.5 - 5e-8) / (1.0 - 5e-8), 1e-14);
    EXPECT_EQ(flowCalibrationFactor(table, 2.0), 4.0);
}
