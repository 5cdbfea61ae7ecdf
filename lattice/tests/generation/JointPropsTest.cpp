// Joint strengths, joint-property records and generated-joint records.

#include "JointTestSupport.h"
#include "cycle/LatticeParts.h"

#include "core/JointProp.h"
#include "generation/JointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include <gtest/gtest.h>

using namespace morvellattice;

// Checks how a joint set turns into strengths, joint-property records and generated-joint records,
// against numbers written out by hand. The strength test runs one set through recognised and
// unrecognised descriptions. The record test converts a set to SI first and then hands the result
// to createJointProp, once per unit system. The last test passes a centre in metres and looks at
// what is appended to the list of generated joints.
TEST(JointStrength, strengthClassesReplaceTheSetsOwnValues) {
    JointSet set;
    set.friction = 30.0;       // degrees
    set.tensileStrength = 2e6; // Pa
    set.cohesion = 3e6;
    struct Case {
        const char* description;
        double friction, tensile, cohesion;
    };
    // The set's own friction of 30 degrees comes out as its tangent. A recognised class instead
    // gives the number in its description directly as the coefficient and zeroes the other two
    // strengths.
    const double tan30 = 0.5773502691896257;
    const Case cases[] = {
        {"Very weak (0.01)", 0.01, 0.0, 0.0},
        {"Weak= (0.10)", 0.10, 0.0, 0.0},
        {"Medium-weak (0.25)", 0.25, 0.0, 0.0},
        {"Medium (0.50)", 0.50, 0.0, 0.0},
        {"Medium-strong (0.75)", 0.75, 0.0, 0.0},
        {"Strong (0.90)", 0.90, 0.0, 0.0},
        // Exact bytes only: case, blanks and the sign of "Weak=" matter.
        {"medium (0.50)", tan30, 2e6, 3e6},
        {"Medium (0.50) ", tan30, 2e6, 3e6},
        {"Weak (0.10)", tan30, 2e6, 3e6},
        {"User Defined", tan30, 2e6, 3e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        set.description = c.description;
        // No case expects -1, so an output the call leaves unwritten fails its comparison.
        double friction = -1.0, tensile = -1.0, cohesion = -1.0;
        jointSetStrength(set, friction, tensile, cohesion);
        EXPECT_NEAR(c.friction, friction, 1e-15);
        EXPECT_NEAR(c.tensile, tensile, 1e-9);
        EXPECT_NEAR(c.cohesion, cohesion, 1e-9);
    }
    // Matches the six recognised rows above; a class added to the list needs a row of its own
    // there.
    ASSERT_EQ(6u, strengthClasses().size());
}

TEST(JointProps, createJointPropConvertsTheSetInEitherUnitSystem) {
    JointSet set;
    set.normalStiffness = 1.0; // psi/ft or GPa/m
    set.shearStiffness = 2.0;
    set.dilationAngle = 45.0;
    set.zeroDilationSlip = 1.0; // in or mm
    set.aperture.setValue(7.0); // not a value of the record
    struct Case {
        bool fieldUnits;
        double stiffness; // Pa/m per unit
        double slip;      // m
    };
    // One inch is 0.0254 m and one GPa/m is 1e9 Pa/m. The stiffness checks below allow a relative
    // error of 1e-9, so a factor rounded to 22620.6 would already fail.
    const Case cases[] = {{true, 22620.5709, 0.0254}, {false, 1e9, 0.001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fieldUnits);
        // A new lattice for each unit system keeps the record count at 2 and the list indices
        // starting from 0.
        Lattice lattice(nullptr);
        createLatticeParts(lattice);
        ModelData model;
        model.useFieldUnits = c.fieldUnits;
        const JointSet inSI = ModelInSI::jointSetInSI(model, set);
        JointProp* first = lattice.jointCutting().createJointProp(lattice.jointCuttingTarget(), {0, 0, 1}, 0.3,
                                                                  6894.757, 1e6, 4, 1, inSI, "first", 0);
        // Joint number 2, identity 9 and list index 1 all differ, so a mix-up between them shows
        // in the checks below.
        JointProp* second = lattice.jointCutting().createJointProp(lattice.jointCuttingTarget(), {1, 0, 0}, 0.6, 0.0,
                                                                   0.0, 4, 2, inSI, "second", 9);
        ASSERT_EQ(2, lattice.jointProps().size());
        EXPECT_EQ(0, first->listIndex_);
        EXPECT_EQ(1, second->listIndex_);
        EXPECT_EQ(2, second->jointId());    // the joint's number in its set
        EXPECT_EQ(9, second->jointIndex()); // its identity, the "JID"
        EXPECT_EQ("second", second->name());
        EXPECT_EQ(1.0, second->areaFactor_);
        EXPECT_NEAR(c.stiffness, first->normalStiffness_, 1e-9 * c.stiffness);
        EXPECT_NEAR(2.0 * c.stiffness, first->shearStiffness_, 1e-9 * c.stiffness);
        EXPECT_NEAR(1.0, first->tanDilation_, 1e-15);
        // The record's aperture comes from the zero-dilation slip; the set's own aperture of 7
        // must not appear here.
        EXPECT_NEAR(c.slip, first->aperture_, 1e-15);
        // The strength went in as 6894.757 Pa and reads back as 1 psi in both cases, so the
        // argument selects the unit, not the model.
        EXPECT_NEAR(1.0, first->tensileStrength(true), 1e-12);
    }
}

TEST(GeneratedJoint, recordsTheCentreInTheUnitsOfTheRecord) {
    JointSetStat set;
    set.label = QStringLiteral("north set");
    set.usesGlobalCoordinate = true;
    set.number = 7;
    set.spacing = Distribution(3.0, 1.0, QStringLiteral("Gauss"));
    set.radius = Distribution(5.0, 0.0, QStringLiteral("Gauss"));
    std::vector<JointSetStat> generated;
    ModelData field, si;
    field.useFieldUnits = true;
    recordGeneratedJoint(field, {1.0, 2.0, 3.0}, generated, set, 60.0, 120.0);
    recordGeneratedJoint(si, {1.0, 2.0, 3.0}, generated, set, 60.0, 120.0);
    ASSERT_EQ(2u, generated.size());

    // Taken after both calls, because a second append may reallocate the vector and leave an
    // earlier reference dangling.
    const JointSetStat& feet = generated[0];
    EXPECT_NEAR(3.280839895013123, feet.referencePoint.x(), 1e-12);
    EXPECT_NEAR(6.561679790026246, feet.referencePoint.y(), 1e-12);
    EXPECT_NEAR(9.842519685039369, feet.referencePoint.z(), 1e-12);
    EXPECT_EQ(DVect3(1.0, 2.0, 3.0), generated[1].referencePoint);
    for (const JointSetStat& g : generated) {
        // The record describes one placed joint: the set's number 7 becomes 1, its spacing is
        // cleared and the angles have zero deviation, while radius and label carry over.
        EXPECT_FALSE(g.usesGlobalCoordinate);
        EXPECT_EQ(1, g.number);
        EXPECT_EQ(Distribution(0.0, 0.0, QString()), g.spacing);
        EXPECT_EQ(Distribution(0.0, 0.0, QString()), g.areaRatio);
        EXPECT_EQ(Distribution(60.0, 0.0, QStringLiteral("Gauss")), g.dipAngle);
        EXPECT_EQ(Distribution(120.0, 0.0, QStringLiteral("Gauss")), g.dipDirection);
        EXPECT_EQ(set.radius, g.radius);
        EXPECT_EQ(set.label, g.label);
    }
}
