// Joint sets cut into a generated cube lattice (2 m at 20 cm), checked
// spring by spring against an independent crossing test, and the apertures
// the fluid joints of the cut springs take from their sets.

#include "LatticeBuildSupport.h"

#include "cells/SpringBucket.h"
#include "core/JointProp.h"
#include "cycle/ModelBuild.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "generation/JointCutting.h"
#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/MaterialRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace morvellattice;

namespace {

std::set<int64_t> cutIds(const Lattice& lattice, const JointProp* joint) {
    std::set<int64_t> ids;
    for (const SpringML* s : lattice.springs())
        if (s->getJointProp() == joint) ids.insert(s->id_);
    return ids;
}

// Distinct end nodes over 2 x springs, the stiffness scale of a plain lattice.
double scaleOf(const Lattice& lattice, const std::set<int64_t>& ids) {
    std::set<int64_t> ends;
    for (const SpringML* s : lattice.springs())
        if (ids.count(s->id_)) ends.insert({s->end1(), s->end2()});
    return double(ends.size()) / (2.0 * double(ids.size()));
}

} // namespace

TEST(JointsOnCube, aTriangleCutsExactlyTheSpringsThatPierceIt) {
    buildtest::CubeModel cube(2.0, 20.0, false);
    Lattice& lattice = *cube.lattice;
    ASSERT_GT(lattice.springs().size(), 1000u);
    const DVect3 v1(-1.6, -0.8, -1.8), v2(-0.4, 0.9, -1.5), v3(-1.1, -0.5, -0.1);

    JointSetDFN set; // model origin 0: global and model coordinates agree
    set.referencePoint = v1;
    set.triangles.push_back({v2, v3});
    cube.model.jointSets.push_back(new JointSetDFN(set));
    lattice.jointCutting().applyJointSets(lattice.jointCuttingTarget(), &lattice.springs(), nullptr,
                                          *lattice.springCells(), lattice.nodeArray());

    // Crossing point of the segment with the triangle's plane, then the
    // same-side test against its three edges.
    const DVect3 n = (v2 - v1).cross(v3 - v1);
    std::set<int64_t> expected;
    for (const SpringML* s : lattice.springs()) {
        const DVect3& a = lattice.nodeArray()[size_t(s->end1())]->pos();
        const DVect3& b = lattice.nodeArray()[size_t(s->end2())]->pos();
        const double da = n.dot(a - v1), db = n.dot(b - v1);
        if (da * db > 0.0 || da == db) continue;
        const DVect3 p = a + (b - a) * (da / (da - db));
        const bool inside = n.dot((v2 - v1).cross(p - v1)) >= 0.0 && n.dot((v3 - v2).cross(p - v2)) >= 0.0 &&
                            n.dot((v1 - v3).cross(p - v3)) >= 0.0;
        if (inside) expected.insert(s->id_);
    }
    ASSERT_EQ(1, lattice.jointProps().size());
    const JointProp* joint = lattice.jointProps()[0];
    EXPECT_GT(expected.size(), 50u);
    EXPECT_EQ(expected, cutIds(lattice, joint));
    EXPECT_NEAR(scaleOf(lattice, expected), joint->areaFactor_, 1e-12);
}

TEST(JointsOnCube, aDiskCutsExactlyTheSpringsWithinItsReach) {
    buildtest::CubeModel cube(2.0, 20.0, false);
    Lattice& lattice = *cube.lattice;
    const double dip = 60.0, dipDirection = 30.0, radius = 0.5;
    const DVect3 centre(-1.0, 0.1, -0.9);

    JointSetStat set;
    set.number = 1;
    set.referencePoint = centre;
    set.dipAngle = Distribution(dip, 0.0, QStringLiteral("Gauss"));
    set.dipDirection = Distribution(dipDirection, 0.0, QStringLiteral("Gauss"));
    set.radius = Distribution(radius, 0.0, QStringLiteral("Gauss"));
    cube.model.jointSets.push_back(new JointSetStat(set));
    lattice.jointCutting().applyJointSets(lattice.jointCuttingTarget(), &lattice.springs(), nullptr,
                                          *lattice.springCells(), lattice.nodeArray());

    const double d = dip * 0.017453292519943295, b = dipDirection * 0.017453292519943295;
    const DVect3 n(std::sin(d) * std::sin(b), std::sin(d) * std::cos(b), std::cos(d));
    const double reach = radius + 0.5 * cube.resolution(); // 0.25 x resolution x (1 + 1)
    std::set<int64_t> expected, plane;
    for (const SpringML* s : lattice.springs()) {
        const DVect3& p = lattice.nodeArray()[size_t(s->end1())]->pos();
        const DVect3& q = lattice.nodeArray()[size_t(s->end2())]->pos();
        const double dp = n.dot(p - centre), dq = n.dot(q - centre);
        if (!(dp * dq < 0.0)) continue;
        plane.insert(s->id_);
        const DVect3 x = p + (q - p) * (dp / (dp - dq));
        if ((x - centre).mag() <= reach) expected.insert(s->id_);
    }
    ASSERT_EQ(1, lattice.jointProps().size());
    const JointProp* joint = lattice.jointProps()[0];
    EXPECT_GT(expected.size(), 20u);
    EXPECT_EQ(expected, cutIds(lattice, joint));
    // The scale counts every spring the plane separates, not only the disk's.
    EXPECT_NEAR(scaleOf(lattice, plane), joint->areaFactor_, 1e-12);
    // The set became the one disk it placed.
    ASSERT_EQ(1u, cube.model.jointSets.size());
    EXPECT_EQ(centre, cube.model.jointSets[0]->referencePoint);
}

// A joint set's aperture reaches the fluid joints the model's fluid set-up
// makes of the springs it cut: the notch triangle of the sample (5e-5 m)
// and an infinite statistical plane (2e-4 m), each joint open at the set's
// aperture, not at the 1e-6 m floor of a joint without one.
TEST(JointsOnCube, aJointSetsApertureReachesItsFluidJoints) {
    buildtest::CubeModel cube(2.0, 20.0, false);
    Lattice& lattice = *cube.lattice;
    JointSetDFN notch;
    notch.referencePoint = DVect3(-1.5, -0.3, -1.3);
    notch.triangles.push_back({DVect3(-1.5, 0.3, -1.3), DVect3(-1.5, 0.3, -0.7)});
    notch.triangles.push_back({DVect3(-1.5, 0.3, -0.7), DVect3(-1.5, -0.3, -0.7)});
    notch.setAperture(Distribution(5e-5, 0.0, QStringLiteral("Gauss")));
    JointSetStat plane;
    plane.number = 1;
    plane.referencePoint = DVect3(-1.0, 0.0, -0.55);
    plane.dipAngle = Distribution(0.0, 0.0, QStringLiteral("Gauss"));
    plane.dipDirection = Distribution(0.0, 0.0, QStringLiteral("Gauss"));
    plane.setAperture(Distribution(2e-4, 0.0, QStringLiteral("Gauss")));
    cube.model.jointSets.push_back(new JointSetDFN(notch));
    cube.model.jointSets.push_back(new JointSetStat(plane));
    lattice.jointCutting().applyJointSets(lattice.jointCuttingTarget(), &lattice.springs(), nullptr,
                                          *lattice.springCells(), lattice.nodeArray());
    FluidProperty water;
    water.density = 1000.0;
    water.viscosity = 1e-3;
    water.bulkModulus = 2e9;
    cube.model.fluids["Water"] = water;
    cube.model.fluid.fluidType = "Water";
    ModelBuild(cube.global).setupFluidNetwork(cube.model);

    const FluidJoint& network = *cube.global.fluidNetwork();
    std::map<int32_t, int> joints; // per joint set
    for (const FJoint* j : network.joints()) {
        ASSERT_NE(nullptr, j->spring_);
        const JointProp* prop = j->spring_->getJointProp();
        ASSERT_NE(nullptr, prop);
        const double expected = prop->jointNumber_ == 0 ? 5e-5 : 2e-4;
        EXPECT_EQ(expected, j->aperture_) << "joint of set " << prop->jointNumber_;
        EXPECT_FALSE(j->inactive_);
        ++joints[prop->jointNumber_];
    }
    EXPECT_GT(joints[0], 5);
    EXPECT_GT(joints[1], 50);
}
