#include "../core/SpringTestModel.h"

#include "assembly/ModelBuildStages.h"
#include "core/ISpringModel.h"
#include "core/JointProp.h"
#include "core/SpringML.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/SpringWorkRecord.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvellattice;

namespace {

// Two nodes 1 m apart along x, two materials, default constants.
struct TwoNodes : springtest::TestModel {
    TwoNodes() : TestModel({{1, 0, 0}, {0, 0, 0}}, 2) {
        global.geometry().resolution = 0.5;
        node(1).material() = 1;
        for (int i = 0; i < 2; ++i)
            node(i).connectionCount() = 10;
        editTerms(0, [&](LatticeMaterial& row) { row.normalStiffness = 2e9; });
        editTerms(1, [&](LatticeMaterial& row) { row.normalStiffness = 4e9; });
        editTerms(0, [&](LatticeMaterial& row) { row.tensileStrength = 1e3; });
        editTerms(1, [&](LatticeMaterial& row) { row.tensileStrength = 3e3; });
        editTerms(0, [&](LatticeMaterial& row) { row.toughness = 10.0; });
        editTerms(1, [&](LatticeMaterial& row) { row.toughness = 30.0; });
        editTerms(0, [&](LatticeMaterial& row) { row.thermalTerm = 1e-5; });
        editTerms(1, [&](LatticeMaterial& row) { row.thermalTerm = 3e-5; });
        material(0).tensileStrength = 1e6;
        material(1).tensileStrength = 3e6;
        material(0).ucs = 1e7;
        material(1).ucs = 3e7;
        material(0).shearModulus() = 1e10;
        material(1).shearModulus() = 3e10;
        material(0).bulkModulus() = 2e10;
        material(1).bulkModulus() = 4e10;
        material(0).fractureToughness = 1e6;
        material(1).fractureToughness = 3e6;
        spring = new SpringML;
        spring->id_ = 17;
        spring->setEnd1(0);
        spring->setEnd2(1);
        lattice->springs().push_back(spring);
        record.halfStiffnessMultiplier = 0.5;
        record.areaScale = 0.25;
        record.spring = spring;
    }
    // The facet terms of the lattice's table follow the model's materials as edited.
    bool prepare() {
        lattice->fillFacetTerms(global);
        return ForcePass::prepareSpring(lattice->nodeArray(), lattice->runSettings(), record, global);
    }
    SpringML* spring = nullptr;
    SpringWorkRecord record;
};

} // namespace

TEST(SpringPreparation, inactiveAndRemovedCoreSpringsAreSkipped) {
    struct Case {
        uint32_t flags;
        uint64_t endState;
        bool prepared;
    };
    const uint64_t core = Node::bit(Node::InRemovedCore);
    const Case cases[] = {
        {0, 0, true},
        {Spring::SKIP_MECH, 0, false},
        {Spring::INACTIVE, 0, false},
        {0, core, false},
        {Spring::CORE_EDGE, core, true}, // pressure-only spring
        {Spring::CORE_EDGE | Spring::INACTIVE, 0, false},
    };
    for (const Case& c : cases) {
        TwoNodes t;
        t.spring->setFlags(c.flags);
        t.node(1).state() = c.endState;
        EXPECT_EQ(t.prepare(), c.prepared) << c.flags << " " << c.endState;
    }
}

// Plain spring: kn = 0.5 (kn1 + kn2) s, t = 0.5 s^2 (t1 + t2),
// g = 0.5 s sqrt(s) (g1 + g2), contact area = areaScale s^2.
TEST(SpringPreparation, plainSpringStiffnessAndLimitsScaleWithSize) {
    struct Case {
        double sizeFactor, kn, tensile, toughness, area;
    };
    const Case cases[] = {{1.0, 3e9, 2e3, 20.0, 0.25}, {2.0, 6e9, 8e3, 20.0 * 2.0 * std::sqrt(2.0), 1.0}};
    for (const Case& c : cases) {
        TwoNodes t;
        t.node(0).sizeFactor() = t.node(1).sizeFactor() = c.sizeFactor;
        ASSERT_TRUE(t.prepare());
        EXPECT_NEAR(t.record.normalStiffness, c.kn, 1e-3);
        EXPECT_NEAR(t.record.tensileLimit, c.tensile, 1e-9);
        EXPECT_NEAR(t.record.toughnessLimit, c.toughness, 1e-12);
        EXPECT_NEAR(t.record.contactArea, c.area, 1e-15);
        EXPECT_EQ(t.record.length, 1.0);
        EXPECT_EQ(t.record.normal, DVect3(1, 0, 0));
        EXPECT_NEAR(t.record.expansionCoefficient, 2e-5, 1e-20);
        EXPECT_NEAR(t.record.strengthRatio, 10.0, 1e-12);
        EXPECT_NEAR(t.record.materialMean, 2e10, 1e-3);
        EXPECT_EQ(t.record.latticeNormalStiffness, 0.0);
    }
}

// Intact Voronoi facet of area A: kn = 0.5 x 1.42 (K1 + K2) A / L,
// t = 0.5 (T1 + T2) A 1.15, g = (KIc1 + KIc2) A 1.15 / (2 x 2.82 sqrt(s res)).
// A joint or a break turns it back into a plain spring.
TEST(SpringPreparation, voronoiFacetUsesTheMaterialsAndItsArea) {
    TwoNodes t;
    t.spring->setArea(0.2);
    t.spring->setNormalDirection(DVect3(0, 0, 1));
    ASSERT_TRUE(t.prepare());
    EXPECT_NEAR(t.record.normalStiffness, 0.5 * 1.42 * 6e10 * 0.2, 1.0);
    EXPECT_NEAR(t.record.latticeNormalStiffness, 3e9, 1e-3);
    EXPECT_NEAR(t.record.tensileLimit, 0.5 * 4e6 * 0.2 * 1.15, 1e-6);
    EXPECT_NEAR(t.record.toughnessLimit, 4e6 * 0.2 * 1.15 / (2.0 * 2.82 * std::sqrt(0.5)), 1e-6);
    EXPECT_EQ(t.record.normal, DVect3(0, 0, 1)); // the stored direction wins

    t.spring->setBrokenState(1);
    ASSERT_TRUE(t.prepare());
    EXPECT_NEAR(t.record.normalStiffness, 3e9, 1e-3);
    EXPECT_EQ(t.record.latticeNormalStiffness, 0.0);
}

// Both materials anisotropic with the axis along the spring (D = 1):
// x ((1 - I) r - 2 I) / (1 - 3 I); r = 1 leaves the value unchanged.
TEST(SpringPreparation, anisotropyScalesAlongTheAxis) {
    TwoNodes t;
    for (int i = 0; i < 2; ++i) {
        t.material(i).anisotropic = true;
        t.material(i).anisotropyNormal = DVect3(1, 0, 0);
        t.material(i).stiffnessAnisotropyRatio = 2.0;
    }
    ASSERT_TRUE(t.prepare());
    const double I = 0.175;
    EXPECT_NEAR(t.record.normalStiffness, 3e9 * ((1 - I) * 2 - 2 * I) / (1 - 3 * I), 1e-2);
    EXPECT_NEAR(t.record.tensileLimit, 2e3, 1e-9);
}

// A zero deviation gives exactly 1 without a draw; a positive one draws
// once per spring, the same value whoever prepares it, and keeps it.
TEST(SpringPreparation, variabilityFactorsAreDrawnOncePerSpring) {
    {
        TwoNodes t;
        ASSERT_TRUE(t.prepare());
        EXPECT_EQ(t.spring->youngsModulusFactor(), 1.0);
        EXPECT_EQ(t.spring->toughnessFactor(), 1.0);
    }

    auto drawn = [](int64_t id) {
        TwoNodes v;
        v.spring->id_ = id;
        for (int i = 0; i < 2; ++i) {
            v.material(i).tensileStrengthVariability = 0.3;
            v.material(i).variabilityDistribution = "Gauss";
        }
        EXPECT_TRUE(v.prepare());
        const double first = v.spring->tensileStrengthFactor();
        EXPECT_TRUE(v.prepare());
        EXPECT_EQ(v.spring->tensileStrengthFactor(), first);
        EXPECT_EQ(v.spring->ucsFactor(), 1.0);
        return first;
    };
    const double a = drawn(5), b = drawn(5), c = drawn(6);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_GE(a, 0.0);
    EXPECT_NE(a, 1.0);
}

TEST(SpringPreparation, weaklyConnectedEndsMarkTheSpring) {
    struct Case {
        int32_t intact;
        uint64_t state;
        uint32_t flags;
        uint8_t marked;
    };
    const Case cases[] = {
        {3, 0, 0, 0},
        {2, 0, 0, 1},
        {2, 0, Spring::SUB_LATTICE, 0},
        {2, Node::bit(Node::InRemovedCore), Spring::CORE_EDGE, 0},
    };
    for (const Case& c : cases) {
        TwoNodes t;
        t.node(0).connectionCount() = c.intact;
        t.node(0).state() = c.state;
        t.spring->setFlags(c.flags);
        ASSERT_TRUE(t.prepare());
        EXPECT_EQ(t.spring->lowConnectivityFlag(), c.marked) << c.intact << " " << c.flags;
    }
}

// With spin the relative velocity loses (w1 + w2) x b, b = (p1 - p2) / 2
// (its part along the joint normal for a joint), and at a Voronoi facet
// w1 x (p1 - c) + w2 x (c - p2).
TEST(SpringPreparation, spinAddsTheRotationAtTheContactPoint) {
    TwoNodes t;
    t.node(0).vel() = DVect3(0, 0, 3);
    t.node(0).angularVelocity() = DVect3(0, 0, 1);
    t.node(1).angularVelocity() = DVect3(0, 0, 1);
    ASSERT_TRUE(t.prepare());
    EXPECT_EQ(t.record.halfBranch, DVect3(0.5, 0, 0));
    EXPECT_NEAR((t.record.relativeVelocity - DVect3(0, -1, 3)).mag(), 0.0, 1e-15);

    JointProp joint;
    joint.normal_ = DVect3(1, 1, 0).unit();
    t.spring->setJointProp(&joint);
    ASSERT_TRUE(t.prepare());
    EXPECT_NEAR((t.record.halfBranch - DVect3(0.25, 0.25, 0)).mag(), 0.0, 1e-15);
    t.spring->setJointProp(nullptr);

    t.spring->setArea(0.1);
    t.spring->setContactPoint(DVect3(0.25, 0, 0));
    t.node(1).angularVelocity() = DVect3();
    ASSERT_TRUE(t.prepare());
    EXPECT_EQ(t.record.branch1, DVect3(0.75, 0, 0));
    EXPECT_EQ(t.record.branch2, DVect3(0.25, 0, 0));
    // w1 x (0.75, 0, 0) = (0, 0.75, 0)
    EXPECT_NEAR((t.record.relativeVelocity - DVect3(0, -0.75, 3)).mag(), 0.0, 1e-15);

    t.lattice->setSpin(false);
    ASSERT_TRUE(t.prepare());
    EXPECT_EQ(t.record.relativeVelocity, DVect3(0, 0, 3));
}

namespace {

// A plug-in that records what its preparation hook saw.
struct RecordingModel : ISpringModel {
    const char* name() const override { return "recording"; }
    void* createSpringState() override { return nullptr; }
    int32_t springStateSize() const override { return 0; }
    void releaseSpringState(void*) override {}
    void prepareSpring(SpringWorkRecord& record, bool spin, const Global&,
                       const std::vector<LatticeMaterial>& materials) override {
        ends[0] = record.endNode1;
        ends[1] = record.endNode2;
        sawSpin = spin;
        materialCount = materials.size();
        ++calls;
    }
    INode* ends[2] = {nullptr, nullptr};
    bool sawSpin = false;
    size_t materialCount = 0;
    int calls = 0;
};

} // namespace

// Only a plug-in spring gets its end nodes in the record; the next spring
// of the chunk does not inherit them.
TEST(SpringPreparation, pluginSpringsSeeTheirEndNodes) {
    TwoNodes t;
    RecordingModel plugin;
    t.spring->setSpringModel(&plugin);
    ASSERT_TRUE(t.prepare());
    EXPECT_EQ(plugin.calls, 1);
    EXPECT_EQ(plugin.ends[0], &t.node(0));
    EXPECT_EQ(plugin.ends[1], &t.node(1));
    EXPECT_TRUE(plugin.sawSpin);
    EXPECT_EQ(plugin.materialCount, 2u);
    EXPECT_EQ(t.record.endNode1, &t.node(0));

    t.spring->setSpringModel(nullptr);
    ASSERT_TRUE(t.prepare());
    EXPECT_EQ(plugin.calls, 1);
    EXPECT_EQ(t.record.endNode1, nullptr);
    EXPECT_EQ(t.record.endNode2, nullptr);
}
