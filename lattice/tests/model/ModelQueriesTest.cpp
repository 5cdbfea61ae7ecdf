/*
 * Checks the queries that reduce a whole model to one smallest value: the finest resolution in
 * metres and the lowest Young's modulus in pascal. Each test builds a small ModelData in memory,
 * asks, then in some cases changes one input and asks again, so the order of the statements
 * matters there.
 */
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace morvellattice;

TEST(ModelQueries, smallestResolutionInMetres) {
    struct Case {
        bool fieldUnits;
        double model;
        std::vector<double> domains;
        double expected;
    };
    // Entries are in cm, or in ft with the flag set. The first row takes the least of 50, 10 and
    // 20 cm, giving 0.1 m.
    const Case cases[] = {
        {false, 50.0, {10.0, 20.0}, 0.1},
        {false, 50.0, {}, 0.5},
        {false, 5.0, {10.0}, 0.05}, // the model resolution is the smallest
        {true, 2.0, {3.0, 1.5}, 1.5 * 0.3048},
        {true, 1.0, {}, 0.3048},
    };
    for (const Case& c : cases) {
        ModelData m;
        m.resolution() = c.model;
        for (double r : c.domains) {
            m.resolutionSpecifications.emplace_back();
            m.resolutionSpecifications.back().localResolution = r;
        }
        // The unit comes from the argument; the model's own useFieldUnits is not set here.
        EXPECT_NEAR(m.smallestResolution(c.fieldUnits), c.expected, 1e-15) << c.model << " " << c.fieldUnits;
    }
}

TEST(ModelQueries, smallestYoungsModulusOfTheRockTable) {
    ModelData m;
    // An empty table gives 0.0.
    EXPECT_EQ(m.smallestYoungsModulusFromRockProps(), 0.0);
    m.materials["A"].youngsModulus = 3e10;
    m.materials["B"].youngsModulus = 1e10;
    m.materials["C"].youngsModulus = 2e10;
    EXPECT_EQ(m.smallestYoungsModulusFromRockProps(), 1e10);
}

namespace {

ModelData layeredModel(double mainRock, double seamRock, double reference) {
    ModelData m;
    m.material = "Main";
    m.materials["Main"].youngsModulus = mainRock;
    m.materials["Soft"].youngsModulus = seamRock;
    m.materials["Unused"].youngsModulus = 1.0; // in no layer of the model
    m.simplifiedReferenceYoungsModulus = reference;
    // The seam named "Missing" has no rock in the table and must not affect the minimum.
    for (const char* rock : {"Soft", "Missing"}) {
        auto* seam = new Seam;
        seam->setMaterial(rock);
        m.seams.push_back(seam);
    }
    return m;
}

} // namespace

TEST(ModelQueries, smallestYoungsModulusOfTheModel) {
    ModelData m = layeredModel(2e10, 1e10, 5e10);
    EXPECT_EQ(m.smallestYoungsModulusFromModel(), 1e10);

    // A main rock missing from the table starts from the reference modulus.
    m.material = "Missing";
    EXPECT_EQ(m.smallestYoungsModulusFromModel(), 1e10);
    m.materials["Soft"].youngsModulus = 6e10;
    // Soft is now 6e10, so the reference modulus, 5e10, is the smallest.
    EXPECT_EQ(m.smallestYoungsModulusFromModel(), 5e10);

    // Without the option only the reference modulus counts.
    m.simplifiedUsesSmallestYoungsModulus = false;
    EXPECT_EQ(m.smallestYoungsModulusFromModel(), 5e10);
}

TEST(ModelQueries, smallestYoungsModulusOfAFieldUnitModelIsInPascal) {
    ModelData m = layeredModel(2.9e6, 1.45e6, 7e6);
    m.useFieldUnits = true;
    // Doubles near 1e10 are about 2e-6 apart, so a 1e-6 tolerance asks for an exact match with the
    // factor 6894.757.
    EXPECT_NEAR(m.smallestYoungsModulusFromModel(), 1.45e6 * 6894.757, 1e-6);
    m.simplifiedUsesSmallestYoungsModulus = false;
    EXPECT_NEAR(m.smallestYoungsModulusFromModel(), 7e6 * 6894.757, 1e-6);
}
