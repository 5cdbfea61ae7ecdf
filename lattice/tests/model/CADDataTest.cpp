/*
 * Checks a drawing layer's running maximum, the defaults an import gives it and the table of kind
 * names. The last test shows that copies of the drawing record share one layer list until a copy
 * is written to.
 */
#include "model/CADData.h"

#include <gtest/gtest.h>

#include <limits>

using namespace morvellattice;

TEST(CADLayer, maximumValueOnlyRises) {
    CADLayer l = CADLayer::fromDrawing("WALL", "Granite");
    EXPECT_EQ(l.maximumValue(), std::numeric_limits<double>::min());
    l.raiseMaximumValue(5.0);
    // 3.0 is below the 5.0 already held, so this call must change nothing; the 7.0 further down
    // replaces it.
    l.raiseMaximumValue(3.0);
    EXPECT_EQ(l.maximumValue(), 5.0);
    l.raiseMaximumValue(7.0);
    EXPECT_EQ(l.maximumValue(), 7.0);
}

TEST(CADLayer, importDefaultsAndKindNames) {
    const CADLayer l = CADLayer::fromDrawing("WALL", "Granite");
    EXPECT_EQ(l.kind, CADLayer::Free);
    EXPECT_EQ(l.seamMaterial, QString("Granite"));
    EXPECT_EQ(l.sigma1, DVect3(0, 90, 0));
    EXPECT_EQ(l.sigma3, DVect3(0, 0, 90));
    EXPECT_EQ(l.flatJointDiskRadiusMultiplier, 0.5);
    EXPECT_EQ(l.flatJointContactPoints, 3);

    const char* names[] = {"Free",        "Fixed",  "RollerX",       "RollerY", "Seam",  "Excavation", "Fluid",
                           "Water Table", "Domain", "Exclude Joint", "RollerZ", "Joint", "None"};
    // The names stand in numeric order of the kinds, 0 to 12, so a kind added or moved needs the
    // same change in this table.
    for (int k = 0; k < CADLayer::kindCount; ++k)
        EXPECT_EQ(CADLayer::kindName(k), QString(names[k])) << k;
    EXPECT_TRUE(CADLayer::kindName(13).isEmpty());
    EXPECT_TRUE(CADLayer::kindName(-1).isEmpty());
}

TEST(CADData, sharedLayersSurviveAResetAndSplitOnChange) {
    CADData data;
    data.fileName = "drawing.dxf";
    for (const char* n : {"A", "B", "C"})
        data.layers.append(CADLayer::fromDrawing(n, "Granite"));

    CADData other = data;
    other.layers[0].kind = CADLayer::Fixed; // splits the shared list
    EXPECT_EQ(data.layers[0].kind, CADLayer::Free);

    CADData third = data;
    // third still shares this list, so reset must let go of it, not empty it in place.
    data.reset();
    EXPECT_TRUE(data.fileName.isEmpty());
    EXPECT_TRUE(data.layers.isEmpty());
    ASSERT_EQ(third.layers.size(), 3);
    EXPECT_EQ(third.layers[2].name, QString("C"));

    third.reset();
    other.reset();
    EXPECT_TRUE(third.layers.isEmpty());
}
