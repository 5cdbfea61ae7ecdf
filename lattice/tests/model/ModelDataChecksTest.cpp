/*
 * Checks the comparison of two models' block size, stresses and seam stresses, which returns
 * whether they agree and otherwise lists the differing items in one sentence. Tests start from
 * identical blocks, change one side and compare the whole message, so wording, order and
 * separators are all fixed here. Further tests cover models with unequal seam counts and a null
 * model.
 */
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace morvellattice;

namespace {

// A 100 x 80 x 60 block under three principal stresses with two seams.
ModelData blockModel() {
    ModelData m;
    m.width = 100.0;
    m.height = 80.0;
    m.length = 60.0;
    // The first component is the magnitude, the other two are angles.
    m.sigma1 = DVect3(30.0, 0.0, 90.0);
    m.sigma2 = DVect3(25.0, 90.0, 0.0);
    m.sigma3 = DVect3(20.0, 0.0, 0.0);
    for (double s : {10.0, 12.0}) {
        auto* seam = new Seam;
        // The seams get magnitudes 10, 9, 8 and 12, 11, 10, so no two stresses within a seam are
        // equal.
        seam->setSigmas(DVect3(s, 0.0, 90.0), DVect3(s - 1.0, 90.0, 0.0), DVect3(s - 2.0, 0.0, 0.0));
        m.seams.push_back(seam);
    }
    return m;
}

// Compares a with b and returns the message, or an empty string when they agree. The preset text
// also shows that the result and the message go together: text is written exactly when the check
// fails.
std::string mismatch(const ModelData& a, const ModelData& b) {
    QString error = "untouched";
    const bool same = a.checkGeometryandStress(&b, error);
    EXPECT_EQ(same, error == "untouched");
    return same ? std::string() : error.toStdString();
}

} // namespace

TEST(GeometryStressCheck, identicalModelsPassAndLeaveTheTextAlone) {
    const ModelData a = blockModel();
    const ModelData b = blockModel();
    QString error = "previous text";
    EXPECT_TRUE(a.checkGeometryandStress(&b, error));
    // Success does not clear the text, so a caller must go by the returned bool and not by an
    // empty string.
    EXPECT_EQ(error, "previous text");
}

TEST(GeometryStressCheck, namesEachDifferingItem) {
    struct Case {
        const char* what;
        std::function<void(ModelData&)> change;
        const char* message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The width case differs by 1e-7, which shows that values are compared exactly, with no
    // tolerance.
    const Case cases[] = {
        {"width", [](ModelData& m) { m.width = 100.0000001; }, "Files have different values for width."},
        {"height", [](ModelData& m) { m.height = 81.0; }, "Files have different values for height."},
        {"length", [](ModelData& m) { m.length = 0.0; }, "Files have different values for length."},
        {"sigma1 magnitude", [](ModelData& m) { m.sigma1.x() = 31.0; }, "Files have different values for stress."},
        {"sigma3 angle", [](ModelData& m) { m.sigma3.z() = 1.0; }, "Files have different values for stress."},
        {"two stresses",
         [](ModelData& m) {
             // Two differing principal stresses still give a single stress entry.
             m.sigma1.y() = 1.0;
             m.sigma2.y() = 1.0;
         },
         "Files have different values for stress."},
        {"first seam sigma3", [](ModelData& m) { m.seams[0]->setSigma3(DVect3(0.0, 0.0, 0.0)); },
         "Files have different values for stress on seam index 1."},
        {"width and second seam sigma2",
         [](ModelData& m) {
             // Items are joined by a comma without a space, and seams count from 1 in the text, so
             // seams[1] is reported as index 2.
             m.width = 50.0;
             m.seams[1]->setSigma2(DVect3(5.0, 90.0, 0.0));
         },
         "Files have different values for width,stress on seam index 2."},
        {"every item",
         [](ModelData& m) {
             m.width = m.height = m.length = 1.0;
             m.sigma2.z() = 45.0;
             for (Seam* s : m.seams)
                 s->setSigma1(DVect3(0.0, 0.0, 0.0));
         },
         "Files have different values for width,height,length,stress,stress on seam index 1,stress on seam index 2."},
        // A NaN never equals itself.
        {"NaN width", [nan](ModelData& m) { m.width = nan; }, "Files have different values for width."},
    };
    for (const Case& c : cases) {
        ModelData changed = blockModel();
        c.change(changed);
        EXPECT_EQ(mismatch(changed, blockModel()), c.message) << c.what;
        // Swapping the two models must give the same message, as the text names the items and not
        // their values.
        EXPECT_EQ(mismatch(blockModel(), changed), c.message) << c.what;
    }

    ModelData withNaN = blockModel();
    withNaN.seams[0]->setSigma1(DVect3(nan, 0.0, 90.0));
    // The model is compared with itself, so a shortcut for identical addresses would wrongly pass
    // it.
    EXPECT_EQ(mismatch(withNaN, withNaN), "Files have different values for stress on seam index 1.");
}

TEST(GeometryStressCheck, differentSeamCountsSkipTheSeamStresses) {
    ModelData three = blockModel();
    auto* extra = new Seam;
    extra->setSigma1(DVect3(99.0, 0.0, 0.0));
    three.seams.push_back(extra);
    // The first seam differs as well, yet the message names just the count: with unequal counts,
    // seams are not compared pair by pair.
    three.seams[0]->setSigma2(DVect3(1.0, 1.0, 1.0));
    EXPECT_EQ(mismatch(three, blockModel()), "Files have different values for number of seams.");

    three.height = 1.0;
    // The size items are still compared and come before the seam count.
    EXPECT_EQ(mismatch(blockModel(), three), "Files have different values for height,number of seams.");
}

TEST(GeometryStressCheck, refusesAMissingModel) {
    const ModelData a = blockModel();
    QString error;
    // A null model is an error of the caller and throws; it is not reported as a mismatch through
    // the return value.
    EXPECT_THROW(a.checkGeometryandStress(nullptr, error), Exception);
}
