// The joint-set pass of model initialisation: dispatch by kind, progress,
// hand-over of the generated joints and "Exclude Joint" CAD layers.

#include "JointTestSupport.h"

#include "assembly/ModelBuildStages.h"
#include "core/JointProp.h"
#include "dxf/DXFData.h"
#include "model/CADLayer.h"
#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"

#include <gtest/gtest.h>

using namespace morvellattice;
using jointtest::GridLattice;

namespace {

// One infinite plane x = 1.5 (25 springs).
JointSetStat planeSet() {
    JointSetStat set;
    set.number = 1;
    set.dipAngle = Distribution(90.0, 0.0, QStringLiteral("Gauss"));
    set.dipDirection = Distribution(90.0, 0.0, QStringLiteral("Gauss"));
    set.radius = Distribution(0.0, 0.0, QStringLiteral("Gauss"));
    set.aperture = Distribution(1e-4, 0.0, QStringLiteral("Gauss"));
    set.normalStiffness = 3.0;
    set.referencePoint = {1.5, 2.0, 2.0};
    return set;
}

// One DFN triangle in the plane x = 3.5 (13 springs).
JointSetDFN triangleSet() {
    JointSetDFN set;
    set.referencePoint = {3.5, 1.0, 1.0};
    set.triangles.push_back({{3.5, 5.0, 1.0}, {3.5, 1.0, 5.0}});
    return set;
}

// The closed box [lo, hi] as six quadrilaterals of one layer.
void addBox(DXFData& drawing, const QString& layer, const DVect3& lo, const DVect3& hi) {
    drawing.setLayer(layer);
    auto p = [&](int i, int j, int k) { return DVect3(i ? hi.x() : lo.x(), j ? hi.y() : lo.y(), k ? hi.z() : lo.z()); };
    drawing.addQuad(p(0, 0, 0), p(1, 0, 0), p(1, 1, 0), p(0, 1, 0));
    drawing.addQuad(p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1));
    drawing.addQuad(p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1));
    drawing.addQuad(p(0, 1, 0), p(1, 1, 0), p(1, 1, 1), p(0, 1, 1));
    drawing.addQuad(p(0, 0, 0), p(0, 1, 0), p(0, 1, 1), p(0, 0, 1));
    drawing.addQuad(p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1));
}

CADLayer layer(const QString& name, int kind) {
    CADLayer l;
    l.name = name;
    l.kind = kind;
    return l;
}

} // namespace

TEST(JointSetPass, cutsEveryKindAndHandsTheGeneratedJointsToTheModel) {
    GridLattice g;
    g.model.jointSets.push_back(new JointSetStat(planeSet()));
    g.model.jointSets.push_back(new JointSetDFN(triangleSet()));
    generation::addLayerJointSets(*g.lattice, g.lattice->stores().springs, nullptr, g.cells(), g.nodes());

    ASSERT_EQ(2, g.lattice->stores().jointProps.size());
    EXPECT_EQ(25u, g.cut(g.lattice->stores().jointProps[0]).size());
    EXPECT_EQ(13u, g.cut(g.lattice->stores().jointProps[1]).size());
    EXPECT_EQ(0, g.lattice->stores().jointProps[0]->jointNumber_);
    EXPECT_EQ(1, g.lattice->stores().jointProps[1]->jointNumber_);

    // The statistical set became the joint it generated; the DFN set stays.
    ASSERT_EQ(2u, g.model.jointSets.size());
    const auto* generated = dynamic_cast<const JointSetStat*>(g.model.jointSets[0]);
    ASSERT_NE(nullptr, generated);
    EXPECT_EQ(DVect3(1.5, 2.0, 2.0), generated->referencePoint);
    EXPECT_NE(nullptr, dynamic_cast<const JointSetDFN*>(g.model.jointSets[1]));

    const auto& calls = g.output.progressCalls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(std::make_pair(-1, QStringLiteral("Adding joints sets...")), calls.front());
    EXPECT_TRUE(g.output.saw(-1, QStringLiteral("Processing joint set 1 ...")));
    EXPECT_TRUE(g.output.saw(-1, QStringLiteral("Processing joint set 2 ...")));
    EXPECT_TRUE(g.output.saw(-1, QStringLiteral("Processing joint set 2, triangle 1...")));
    EXPECT_EQ(101, calls.back().first);
}

TEST(JointSetPass, subLatticeSpringsShowNoProgressAndKeepTheModelsSets) {
    GridLattice g;
    g.model.jointSets.push_back(new JointSetStat(planeSet()));
    const std::vector<Spring*> list(g.lattice->stores().springs.begin(), g.lattice->stores().springs.end());
    g.lattice->jointCutting().applyJointSets(*g.lattice, nullptr, &list, g.cells(), g.nodes());
    EXPECT_EQ(25u, g.cut().size());
    EXPECT_EQ(-1.0, g.lattice->stores().jointProps[0]->areaFactor_);
    EXPECT_TRUE(g.output.progressCalls.empty());
    ASSERT_EQ(1u, g.model.jointSets.size());
    EXPECT_EQ(DVect3(1.5, 2.0, 2.0), g.model.jointSets[0]->referencePoint);
    EXPECT_EQ(1, static_cast<const JointSetStat*>(g.model.jointSets[0])->number);
}

TEST(JointSetPass, excludeJointLayersRemoveTheJointsInsideThem) {
    DXFData drawing;
    // Around the midpoints (1.5, y, z) of the plane's springs with y, z in {2, 3}.
    // Corners off the grid lines so that no test ray meets a face diagonal.
    addBox(drawing, QStringLiteral("KEEP OUT"), {1.2, 1.6, 1.4}, {1.8, 3.3, 3.7});
    addBox(drawing, QStringLiteral("JOINT"), {1.2, -1.0, -1.0}, {1.8, 9.0, 9.0});
    drawing.computeBounds();

    for (bool withSets : {true, false}) {
        SCOPED_TRACE(withSets);
        GridLattice g;
        g.model.dxfData = &drawing;
        g.model.cadData.layers = {layer(QStringLiteral("%1 %s"), CADLayer::ExcludeJoint),
                                  layer(QStringLiteral("keep out"), CADLayer::ExcludeJoint),
                                  layer(QStringLiteral("JOINT"), CADLayer::Joint)};
        JointProp* before = nullptr;
        if (withSets) {
            g.model.jointSets.push_back(new JointSetStat(planeSet()));
        } else {
            before = g.joint({1, 0, 0});
            for (int y = 0; y < 5; ++y)
                for (int z = 0; z < 5; ++z)
                    g.xSpring(1, y, z)->setJointProp(before);
        }
        g.lattice->jointCutting().applyJointSets(*g.lattice, &g.lattice->stores().springs, nullptr, g.cells(),
                                                 g.nodes());

        if (!withSets) {
            // Without joint sets nothing runs, not even the layers.
            EXPECT_EQ(25u, g.cut(before).size());
            EXPECT_TRUE(g.output.progressCalls.empty());
            continue;
        }
        const auto inside = [](int y, int z) { return y >= 2 && y <= 3 && z >= 2 && z <= 3; };
        EXPECT_EQ(g.xSprings(1, [&](int y, int z) { return !inside(y, z); }), g.cut());
        const SpringML& excluded = *g.xSpring(1, 2, 3);
        EXPECT_EQ(nullptr, excluded.getJointProp());
        EXPECT_DOUBLE_EQ(3e9, excluded.normalStiffness()); // its joint values stay
        EXPECT_DOUBLE_EQ(1e-4, excluded.jointValue());
    }
}
