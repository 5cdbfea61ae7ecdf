// Bulk modulus of joint and fluid-joint springs against values worked out
// by hand.

#include "../generation/RecordingOutput.h"
#include "cycle/LatticeParts.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/JointProp.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "mechanics/SetupPasses.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <vector>

using namespace morvellattice;
using gentest::RecordingOutput;

namespace {

// Two nodes of material 0 (unit normal stiffness 2e9 N/m), resolution
// 0.5 m, stiffness multiplier 1, and one spring between them.
struct PairModel {
    RecordingOutput output;
    JointProp joint;
    char fluidJoint = 0; // stands in for the spring's fluid joint
    Global global{&output};
    Lattice* lattice = nullptr;
    SpringML* spring = nullptr;

    PairModel() {
        global.adoptLattice(newLattice(&output));
        lattice = global.L();
        global.geometry().resolution = 0.5;
        global.constants().latticeConstantJ = 1.0;
        lattice->runSettings().materials.resize(1);
        lattice->runSettings().materials[0].normalStiffness = 2e9;
        for (double x : {0.0, 0.5}) {
            auto* n = new Node;
            n->pos() = DVect3(x, 0.0, 0.0);
            lattice->nodeArray().push_back(n);
        }
        spring = new SpringML;
        spring->id_ = 1;
        spring->setEnd1(0);
        spring->setEnd2(1);
        spring->setHydraulicStart(7.0);
        lattice->springs().push_back(spring);
    }
    void withJoint(double stiffnessScale, double jointNormalStiffness) {
        joint.areaFactor_ = stiffnessScale;
        spring->setJointProp(&joint);
        spring->setNormalStiffness(jointNormalStiffness);
    }
    void withFluidJoint() { spring->setFluidElement(reinterpret_cast<FJoint*>(&fluidJoint)); }
    double reset() {
        lattice->setupPasses().resetBulkModulus(*lattice, global);
        return spring->getHydraulicStart();
    }
};

} // namespace

// Joint of stiffness scale 0.5, size factors 1, k1 = k2 = 2e9, d = 0.5,
// B = 1, joint normal stiffness 1e10: 2e9 / (0.25 x 0.5) + 1e10 = 2.6e10.
TEST(BulkModulus, jointSpringTakesTheScaledLatticeStiffnessPlusItsJointStiffness) {
    PairModel m;
    m.withJoint(0.5, 1e10);
    EXPECT_NEAR(2.6e10, m.reset(), 1.0);
    EXPECT_EQ((std::vector<int>{-1, 101}), m.output.codesOfLine(QStringLiteral("Bulk Modulus Reset")));
}

TEST(BulkModulus, scaleSizeAndMultiplierEnterAsTheFormulaSays) {
    struct Case {
        const char* name;
        bool joint;
        double scale;    // joint stiffness scale
        double size2;    // size factor of the second end
        double B;        // stiffness multiplier
        double expected; // s (k1 + k2) (B / 2) / (d^2 s^2 c) + kn_joint
    };
    const Case cases[] = {
        {"fluid joint only", false, 0.0, 1.0, 1.0, 8e9},
        {"joint without scale", true, 0.0, 1.0, 1.0, 8e9 + 3e9},
        {"joint with negative scale", true, -1.0, 1.0, 1.0, 8e9 + 3e9},
        {"mean size factor 1.5", false, 0.0, 2.0, 1.0, 8e9 / 1.5},
        {"multiplier 2", false, 0.0, 1.0, 2.0, 16e9},
    };
    for (const Case& c : cases) {
        PairModel m;
        if (c.joint)
            m.withJoint(c.scale, 3e9);
        else
            m.withFluidJoint();
        m.lattice->nodeArray()[1]->sizeFactor() = c.size2;
        m.global.constants().latticeConstantJ = c.B;
        EXPECT_NEAR(c.expected, m.reset(), 1e-6 * c.expected) << c.name;
    }
}

TEST(BulkModulus, plainSpringKeepsItsValue) {
    PairModel m;
    EXPECT_EQ(7.0, m.reset());
    m.lattice->setupPasses().resetBulkModulus(*m.lattice, m.global);
    EXPECT_EQ(7.0, m.spring->getHydraulicStart());
}

TEST(BulkModulus, refusesAModelWithoutResolutionOrMaterialRecord) {
    {
        PairModel noResolution;
        noResolution.withFluidJoint();
        noResolution.global.geometry().resolution = 0.0;
        EXPECT_THROW(noResolution.reset(), Exception);
    }
    PairModel badMaterial;
    badMaterial.withFluidJoint();
    badMaterial.lattice->nodeArray()[1]->material() = 3;
    EXPECT_THROW(badMaterial.reset(), Exception);
    EXPECT_EQ(7.0, badMaterial.spring->getHydraulicStart());
}
