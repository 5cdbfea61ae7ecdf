/*
 * Checks how a seam hands out its stored numbers and how its data is copied. The first test stores
 * plain numbers and reads them through accessors whose flag says whether they are in field units
 * or SI. The second covers the defaults, the pressure type bits and the running minimum of the
 * depth offset. The third contrasts assignment, which leaves a DXF seam's surface and file name
 * alone, with clone(), which takes both along.
 */
#include "model/Seam.h"
#include "model/SeamDXF.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace morvellattice;

// Field-unit and SI forms of the accessors; tolerance 1e-12 relative.
TEST(Seam, siFormsConvertWithTheirFactors) {
    Seam s;
    s.setOrigin(DVect3(10, -20, 30));
    s.setPoint1(DVect3(1, 2, 3));
    s.setPoint2(DVect3(-4, 5, 6));
    s.setThickness(2.0);
    s.setLength(100.0);
    s.setWidth(50.0);
    s.setPressureGradElevation(-1000.0);
    s.setSigma1Gradient(1.0);
    s.setConstantPressure(10.0);
    s.setPressureGradient(1.0);

    struct Case {
        const char* what;
        double field;
        double si;
        double expectField;
        double expectSI;
    };
    // The same stored number is read twice and the flag decides its unit: 10 as feet gives 10 *
    // 0.3048 = 3.048 m, as metres it stays 10. Pressures are scaled in SI too, so a constant
    // pressure of 10 becomes 68947.57 Pa from psi but 1e7 Pa from MPa. The sigma1 gradient ends in
    // MPa per metre, the pressure gradient in Pa per metre.
    const Case cases[] = {
        {"origin x", s.originSI(true).x(), s.originSI(false).x(), 3.048, 10.0},
        {"origin y", s.originSI(true).y(), s.originSI(false).y(), -6.096, -20.0},
        {"point1 z", s.point1SI(true).z(), s.point1SI(false).z(), 0.9144, 3.0},
        {"point2 x", s.point2SI(true).x(), s.point2SI(false).x(), -1.2192, -4.0},
        {"thickness", s.thicknessSI(true), s.thicknessSI(false), 0.6096, 2.0},
        {"diameter", s.diameterSI(true), s.diameterSI(false), 0.6096, 2.0},
        {"length", s.lengthSI(true), s.lengthSI(false), 30.48, 100.0},
        {"width", s.widthSI(true), s.widthSI(false), 15.24, 50.0},
        {"gradient elevation", s.pressureGradElevationSI(true), s.pressureGradElevationSI(false), -304.8, -1000.0},
        {"sigma1 gradient", s.sigma1GradientSI(true), s.sigma1GradientSI(false), 0.00689475 * 3.280839895013123, 1.0},
        {"constant pressure", s.constantPressurePa(true), s.constantPressurePa(false), 68947.57, 10000000.0},
        {"pressure gradient", s.pressureGradientPa(true), s.pressureGradientPa(false), 22620.593832020993, 1000000.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.field, c.expectField, 1e-12 * std::abs(c.expectField)) << c.what;
        EXPECT_NEAR(c.si, c.expectSI, 1e-12 * std::abs(c.expectSI)) << c.what;
    }
    // No arc angle was set: the 50 is the number stored by setWidth, just as diameterSI reads the
    // 2.0 given to setThickness.
    EXPECT_EQ(s.arcAngle(), 50.0); // an angle: never converted

    s.setSeamResolution(50.0);
    EXPECT_NEAR(s.seamResolutionSI(false), 0.5, 1e-15); // cm -> m
    s.setSeamResolution(2.0);
    EXPECT_NEAR(s.seamResolutionSI(true), 0.6096, 1e-15); // ft -> m
}

TEST(Seam, pressureTypeBitsAndDepthOffset) {
    Seam s;
    // The defaults of a new seam.
    EXPECT_EQ(s.sigma1(), DVect3(0, 90, 0));
    EXPECT_EQ(s.sigma2(), DVect3(0, 0, 0));
    EXPECT_EQ(s.sigma3(), DVect3(0, 0, 90));
    EXPECT_EQ(s.shape(), 0);
    EXPECT_TRUE(s.usesDefaultResolution());
    EXPECT_EQ(s.flatJointDiskRadiusMultiplier(), 0.5);
    EXPECT_EQ(s.flatJointNumberOfContactPoints(), 3);
    EXPECT_EQ(s.depthOffset(), std::numeric_limits<double>::min());

    // The odd types 1, 3, 5 and -1 have the lowest bit set and initialize fractures. -1 has all
    // its bits set, so it counts as exceeding 3, which a signed comparison would deny.
    const struct {
        int type;
        bool fractures;
        bool exceeds3;
    } cases[] = {{0, false, false}, {1, true, false}, {3, true, false},
                 {4, false, true},  {5, true, true},  {-1, true, true}};
    for (const auto& c : cases) {
        s.setInitializePressureType(c.type);
        EXPECT_EQ(s.initializesFractures(), c.fractures) << c.type;
        EXPECT_EQ(s.initializePressureTypeExceeds3(), c.exceeds3) << c.type;
    }

    // min() is the smallest positive normal double, about 2.2e-308, so 1.0 does not lower it but
    // -5 does. After that -2 lies above the stored -5 and is ignored.
    s.lowerDepthOffset(1.0);
    EXPECT_EQ(s.depthOffset(), std::numeric_limits<double>::min());
    s.lowerDepthOffset(-5.0);
    EXPECT_EQ(s.depthOffset(), -5.0);
    s.lowerDepthOffset(-2.0);
    EXPECT_EQ(s.depthOffset(), -5.0);
}

TEST(Seam, assignCopiesTheSeamPartOnly) {
    SeamDXF source;
    source.setMaterial("Shale");
    source.setSeamId(4);
    source.setLabel("S4");
    source.setAuxiliaryValue(2.5);
    source.stressGradients() = DVect3(1, 2, 3);
    source.surface.addFace(DVect3(0, 0, 0), DVect3(1, 0, 0), DVect3(0, 1, 0));
    source.filename = "a.dxf";

    SeamDXF target;
    // A new DXF seam: global coordinates, no surface and an empty box.
    EXPECT_EQ(target.seamType(), Seam::DxfSeam);
    EXPECT_TRUE(target.usesGlobalCoordinate());
    EXPECT_EQ(target.label(), QString("DXF"));
    EXPECT_TRUE(target.surface.faces.isEmpty());
    EXPECT_GT(target.surface.box[0], target.surface.box[1]);
    target.filename = "b.dxf";
    target.assignFrom(source);
    EXPECT_EQ(target.material(), "Shale");
    EXPECT_EQ(target.seamId(), 4);
    EXPECT_EQ(target.label(), QString("S4"));
    EXPECT_EQ(target.auxiliaryValue(), 2.5);
    EXPECT_EQ(target.sigma3Gradient(), 3.0);
    EXPECT_TRUE(target.surface.faces.isEmpty());
    EXPECT_EQ(target.filename, QString("b.dxf"));

    Seam plain;
    source.assignTo(plain);
    // The type value travels with the assignment, so a plain Seam now reports DxfSeam. The type
    // alone therefore does not prove that a cast to SeamDXF is valid.
    EXPECT_EQ(plain.seamType(), Seam::DxfSeam);
    plain.assignFrom(plain);
    EXPECT_EQ(plain.material(), "Shale");

    // A whole copy of a DXF seam owns its own surface.
    std::unique_ptr<Seam> clone(source.clone());
    // The source is cleared before the clone is checked: if the two shared their faces, the clone
    // would now be empty as well.
    source.surface.clear();
    EXPECT_EQ(static_cast<SeamDXF*>(clone.get())->surface.faces.size(), 1);
    EXPECT_EQ(static_cast<SeamDXF*>(clone.get())->filename, QString("a.dxf"));
}
