/*
 * Checks how rock records become lattice unit values, and how a point finds its nearest node. The
 * material tests write records and a resolution into a small model, call buildMaterialTable and
 * read the finished rows; changes to a record reach the rows only through another build. The node
 * tests place a few nodes by hand and compare the index returned, where -1 stands for no node.
 */
#include "../core/SpringTestModel.h"

#include "SplitRunSupport.h"

#include "assembly/ModelBuildStages.h"
#include "model/History.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvellattice;

namespace {

// Bulk modulus from shear modulus and Poisson's ratio.
double bulkFrom(double G, double nu) { return 2.0 * G * (1.0 + nu) / (3.0 * (1.0 - 2.0 * nu)); }

} // namespace

// Known single-material values at the default constants (stiffness 1.42,
// tensile 1.15, toughness 2.82, permeability 0.56, conductance 2.84).
TEST(LatticeMaterialRecords, unitValuesFollowResolutionAndConstants) {
    springtest::TestModel t({}, 2);
    t.global.geometry().resolution = 0.5;
    MaterialRecord& rock = t.material(1);
    rock.density = 2600.0;
    rock.shearModulus() = 1e10;
    rock.bulkModulus() = bulkFrom(1e10, 0.25);
    rock.tensileStrength = 5e6;
    rock.permeability = 1e-15;
    rock.permeabilityTensor = SymTensor(1e-15, 2e-15, 3e-15, 0.0, 0.0, 4e-15);
    rock.thermalConductivity = 3.0;
    rock.specificHeat = 800.0;
    rock.thermalExpansion = 1e-5;
    rock.fractureToughness = 1e6;
    rock.anisotropic = true;
    // Emptied first, so the two rows counted below can only come from the build.
    t.lattice->setMaterialTable({});

    t.lattice->buildMaterialTable(t.global);

    ASSERT_EQ(t.lattice->runSettings().materials.size(), 2u);
    EXPECT_EQ(t.lattice->runSettings().materialCount, 2);
    const LatticeMaterial& m = t.terms(1);
    // From the moduli, (3K - 2G) / (2 (3K + G)): G = 1e10 and K = 1.667e10 give 3 / 12 = 0.25.
    EXPECT_NEAR(m.poissonRatio, 0.25, 1e-12);
    EXPECT_NEAR(m.mass, 325.0, 1e-9); // 2600 x 0.5^3
    // Stiffness takes the resolution once, strength and permeability its square, and mass its
    // cube. At 0.5 m the factors are 0.5, 0.25 and 0.125.
    EXPECT_NEAR(m.normalStiffness, 1.42 * rock.bulkModulus() * 0.5, 1e-3);
    EXPECT_NEAR(m.tensileStrength, 1.15 * 5e6 * 0.25, 1e-6);
    EXPECT_NEAR(m.permeability, 0.56 * 1e-15 * 0.25, 1e-30);
    EXPECT_NEAR(m.permeabilityTensor.yz(), 0.56 * 4e-15 * 0.25, 1e-30);
    EXPECT_NEAR(m.permeabilityTensor.yy(), 0.56 * 2e-15 * 0.25, 1e-30);
    EXPECT_NEAR(m.conductivityTerm, 2.84 * 3.0 * 0.25, 1e-12);
    // Builds on the unit mass and not on the density: 325 kg x 800 = 260000.
    EXPECT_NEAR(m.heatCapacityTerm, 325.0 * 800.0, 1e-6);
    EXPECT_EQ(m.thermalTerm, 1e-5);
    EXPECT_TRUE(m.anisotropic);
    EXPECT_FALSE(t.terms(0).anisotropic);
    // The rock's own terms for facet springs, and the facet scales.
    EXPECT_EQ(m.bulkModulus, rock.bulkModulus());
    EXPECT_EQ(m.rockTensileStrength, 5e6);
    EXPECT_EQ(m.fractureToughness, 1e6);
    const FacetScales& f = t.lattice->runSettings().facetScales;
    // Half of the 1.42 used for the unit stiffness; the toughness divisor below is twice 2.82.
    EXPECT_EQ(f.halfStiffness, 0.71);
    EXPECT_EQ(f.strength, 1.15);
    EXPECT_EQ(f.toughnessDivisor, 5.64);
    EXPECT_EQ(f.resolution, 0.5);
    // K = G: (3 - 2) / (2 x 4) = 0.125; an untouched record has no moduli.
    t.material(1).bulkModulus() = 1e10;
    t.lattice->buildMaterialTable(t.global);
    // Fetched again through terms, since m refers to a row of the table built earlier.
    EXPECT_NEAR(t.terms(1).poissonRatio, 0.125, 1e-12);
    // Zero moduli would make the formula 0 / 0, and a NaN fails this comparison, so the build has
    // to give a plain zero.
    EXPECT_EQ(t.terms(0).poissonRatio, 0.0);
}

TEST(LatticeMaterialRecords, unitToughnessForceAtQuarterMetre) {
    springtest::TestModel t({}, 1);
    t.global.geometry().resolution = 0.25;
    t.material(0).fractureToughness = 1e6;
    t.lattice->buildMaterialTable(t.global);
    // 1e6 x 0.25 x sqrt(0.25) x 1.15 / 2.82
    EXPECT_NEAR(t.terms(0).toughness, 50975.177, 1e-3);
}

TEST(LatticeMaterialRecords, rebuildReplacesTheTable) {
    springtest::TestModel t({}, 3);
    t.global.geometry().resolution = 1.0;
    t.lattice->buildMaterialTable(t.global);
    // Shrinks the records from three to one; the next build must drop the two surplus rows as well
    // as refill the first.
    t.global.resetMaterialTable(1);
    t.material(0).density = 10.0;
    t.lattice->buildMaterialTable(t.global);
    ASSERT_EQ(t.lattice->runSettings().materials.size(), 1u);
    EXPECT_EQ(t.lattice->runSettings().materialCount, 1);
    EXPECT_EQ(t.terms(0).mass, 10.0);
}

TEST(ClosestNode, nearestWinsAndTiesKeepTheLowerIndex) {
    const History definition;
    struct Case {
        DVect3 point;
        int64_t expected;
    };
    springtest::TestModel t({{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, -1, 0}});
    const Case cases[] = {
        {{0.1, 0, 0}, 0}, {{1.9, 0, 0}, 1},  {{1, 0, 0}, 0}, // 1 m from all four: the lowest index wins
        {{1, 0.9, 0}, 2}, {{1, -0.5, 0}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mechanics::findClosestNode(*t.lattice, c.point, definition), c.expected)
            << c.point.x() << " " << c.point.y();
}

TEST(ClosestNode, emptyOrFarLatticeGivesMinusOne) {
    const History definition;
    {
        springtest::TestModel empty({});
        EXPECT_EQ(mechanics::findClosestNode(*empty.lattice, DVect3(0, 0, 0), definition), -1);
    }
    // A node 1e21 m away is treated like no node at all: the search has a finite reach.
    springtest::TestModel far({{1e21, 0, 0}});
    EXPECT_EQ(mechanics::findClosestNode(*far.lattice, DVect3(0, 0, 0), definition), -1);
}

// In a split run ghost nodes (past the own count) never qualify.
TEST(ClosestNode, splitRunConsidersOwnNodesOnly) {
    const History definition;
    springtest::TestModel t({{0, 0, 0}, {1, 0, 0}, {5, 0, 0}});
    // Two own nodes leave the third as a ghost. It lies exactly on the point asked for, yet node
    // 1, 4 m away, is the answer.
    splitrun::SplitRun split(*t.lattice, 2);
    EXPECT_EQ(mechanics::findClosestNode(*t.lattice, DVect3(5, 0, 0), definition), 1);
    split.domain.ownCount = 0;
    EXPECT_EQ(mechanics::findClosestNode(*t.lattice, DVect3(5, 0, 0), definition), -1);
}
