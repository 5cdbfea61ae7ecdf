// The rock, fluid and stress lists filled from the model description.

#include "StudyModel.h"

#include "study/ParametricStudy.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

using namespace morvellattice;

namespace {

// Fills the material, fluid and stress lists of a study setup from a small described model, then
// changes the model and fills again to see what is kept. Materials and fluids are updated in
// place, with edited spreads and removed fluids surviving, while the stress list is built once and
// must be reset before it follows the model again. The order of the entries matters throughout,
// since the tests reach them by index; names collects the material names in that order.
QStringList names(const QList<ParamMaterial>& list) {
    QStringList out;
    for (const ParamMaterial& m : list)
        out << m.name;
    return out;
}

} // namespace

TEST(StudyFill, materialsAreListedOnceEachAndSeamMeansFollowTheTable) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> seams;
        QStringList expected;
    };
    // The main rock, Sand, comes first whatever the seams are, then each new seam material in
    // order of appearance: Shale, Sand, Shale adds just Shale.
    const Case cases[] = {
        {"no seams", {}, {"Sand"}},
        {"main rock and two seams of one material", {"Sand", "Sand"}, {"Sand"}},
        {"seams of both", {"Shale", "Sand", "Shale"}, {"Sand", "Shale"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelData model;
        studytest::describe(model, c.seams);
        ParametricStudySetup setup;
        setup.fillMaterialsProps(&model);
        EXPECT_EQ(c.expected, names(setup.materials));
        const ParamMaterial& sand = setup.materials[0];
        EXPECT_FALSE(sand.active);
        // A new entry takes its mean from the rock table and a tenth of it as the spread: 10e9
        // gives 1e9, and 4e6 gives 4e5.
        EXPECT_EQ(Distribution(10e9, 1e9, "Gauss"), sand.youngs);
        EXPECT_EQ(Distribution(4e6, 4e5, "Gauss"), sand.tensStrength);
    }

    // A second fill after the table changed: a seam material's mean moves,
    // its spread and distribution stay; the main rock's alone keeps its mean.
    ModelData model;
    studytest::describe(model, {"Shale"});
    ParametricStudySetup setup;
    setup.fillMaterialsProps(&model);
    // Stands for a user's edit, which the second fill must not overwrite.
    setup.materials[1].youngs.setStdDev(7.0);
    setup.materials[1].youngs.setDistribution("Uniform");
    model.materials["Shale"].youngsModulus = 25e9;
    model.materials["Sand"].youngsModulus = 12e9;
    setup.fillMaterialsProps(&model);
    EXPECT_EQ(Distribution(25e9, 7.0, "Uniform"), setup.materials[1].youngs);
    // Sand is in no seam here, so it stays at 10e9 although the table now says 12e9.
    EXPECT_EQ(10e9, setup.materials[0].youngs.val());
}

TEST(StudyFill, materialsTheRockTableLacksAreRefused) {
    ModelData model;
    studytest::describe(model, {"Shale", "Granite"});
    ParametricStudySetup setup;
    try {
        setup.fillMaterialsProps(&model);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        // The number tells the two cases apart: 2 for a seam's material, 1 further down for the
        // main rock's.
        EXPECT_EQ(QStringLiteral("Invalid material type (2)"), e.message());
    }
    EXPECT_EQ((QStringList{"Sand", "Shale"}), names(setup.materials)); // made before the fault

    model.material = "Basalt";
    // A new setup, because the first one already holds entries. The main rock is looked up before
    // anything is added, so the list stays empty.
    ParametricStudySetup fresh;
    try {
        fresh.fillMaterialsProps(&model);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(QStringLiteral("Invalid material type (1)"), e.message());
    }
    EXPECT_TRUE(fresh.materials.isEmpty());
}

TEST(StudyFill, fluidsKeepTheirEntriesAndNewOnesComeLast) {
    ModelData model;
    studytest::describe(model, {});
    ParametricStudySetup setup;
    setup.fillFluidsProps(model.fluids);
    ASSERT_EQ(2, setup.fluids.size());
    EXPECT_EQ(QStringLiteral("Gel"), setup.fluids[0].name); // table order
    EXPECT_EQ(Distribution(0.1, 0.01, "Gauss"), setup.fluids[0].viscosity);
    // Removing a fluid from the model does not remove its entry, so Gel keeps index 0. Acid would
    // sort first in the table but is appended, which leaves the existing indexes valid.
    model.fluids.erase("Gel");
    model.fluids["Acid"] = FluidProperty();
    model.fluids["Water"].viscosity = 0.002;
    setup.fillFluidsProps(model.fluids);
    ASSERT_EQ(3, setup.fluids.size());
    EXPECT_EQ(QStringLiteral("Gel"), setup.fluids[0].name);
    EXPECT_EQ(QStringLiteral("Water"), setup.fluids[1].name);
    EXPECT_EQ(0.002, setup.fluids[1].viscosity.val());
    EXPECT_EQ(QStringLiteral("Acid"), setup.fluids[2].name);
}

TEST(StudyFill, stressesAreBuiltOnceFromTheLayers) {
    ModelData model;
    studytest::describe(model, {"Shale", "Sand"});
    ParametricStudySetup setup;
    setup.fillStressProps(&model);
    // One entry for the main rock and one for each of the two seams.
    ASSERT_EQ(3, setup.stress.size());
    EXPECT_EQ(QStringLiteral("Main Rock"), setup.stress[0].layerName);
    EXPECT_EQ(30.0, setup.stress[0].sigma1.val());
    EXPECT_EQ((std::array<double, 3>{{0.025, 0.02, 0.015}}), setup.stress[0].gradient);
    EXPECT_EQ(QStringLiteral("Layer 1 - Shale"), setup.stress[1].layerName);
    EXPECT_EQ(QStringLiteral("Layer 2 - Sand"), setup.stress[2].layerName);
    EXPECT_EQ(11.0, setup.stress[2].sigma3.val());
    EXPECT_EQ((std::array<double, 3>{{0.03, 0.02, 0.01}}), setup.stress[2].gradient);

    // The seams are held as plain pointers, so the object is deleted while back() still reaches
    // it, and the pointer is removed next so that no fill sees a dangling one.
    delete model.seams.back();
    model.seams.pop_back();
    setup.fillStressProps(&model);
    EXPECT_EQ(3, setup.stress.size()); // a list with entries stays as it is
    // Emptying the list is what lets the next fill build it again: main rock and the one remaining
    // seam make 2.
    setup.resetStress();
    setup.fillStressProps(&model);
    EXPECT_EQ(2, setup.stress.size());
}
