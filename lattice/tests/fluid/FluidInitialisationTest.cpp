#include "NetworkTestSupport.h"

#include "cells/NodeBucket.h"
#include "core/Node.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace networktest;

namespace {

// Unordered joint pairs of the network's pipes; false when one repeats.
bool pipePairs(const FluidJoint& network, std::set<std::pair<int64_t, int64_t>>& pairs) {
    for (const Pipe* p : network.pipes()) {
        const int64_t a = p->fjoint1_->seq_, b = p->fjoint2_->seq_;
        if (!pairs.emplace(std::min(a, b), std::max(a, b)).second) return false;
    }
    return true;
}

// A spring without fluid joint that shares end1 with the given spring.
SpringML& springAt(NetworkModel& m, const SpringML& neighbour) {
    auto* s = new SpringML;
    s->id_ = int64_t(m.lattice->springs().size()) + 1;
    s->setEnd1(neighbour.end1());
    s->setEnd2(m.addNode(m.lattice->nodeArray()[size_t(neighbour.end1())]->pos() + DVect3(0, 0.3, 0)));
    m.lattice->springs().push_back(s);
    return *s;
}

} // namespace

TEST(FluidInitialisation, newJointNeighboursAreJoinedOnceInSequenceOrder) {
    NetworkModel m;
    FJoint& a = m.joint(DVect3(0, 0, 0));
    FJoint& b = m.joint(DVect3(0.6, 0, 0));
    FJoint& c = m.joint(DVect3(1.2, 0, 0));
    FJoint& d = m.joint(DVect3(-0.6, 0, 0));
    FJoint& far = m.joint(DVect3(5, 5, 5));
    m.network->makePipe(a, b); // already joined

    std::vector<SpringML*> none;
    m.network->connectNewJointNeighbours(none, m.global);
    EXPECT_EQ(1u, m.network->pipes().size()) << "an empty creation list connects nothing";

    // Springs without joints next to a and c: a and c reach out to their
    // neighbours within the fluid resolution (1 m), never twice to one.
    std::vector<SpringML*> created = {&springAt(m, *c.spring_), &springAt(m, *a.spring_)};
    m.network->connectNewJointNeighbours(created, m.global);

    std::set<std::pair<int64_t, int64_t>> pairs;
    EXPECT_TRUE(pipePairs(*m.network, pairs)) << "a pair of joints got a second pipe";
    const std::set<std::pair<int64_t, int64_t>> expected = {{a.seq_, b.seq_}, {b.seq_, c.seq_}, {a.seq_, d.seq_}};
    EXPECT_EQ(expected, pairs);
    // a (the lower sequence number) connects first, although listed last.
    ASSERT_EQ(3u, m.network->pipes().size());
    EXPECT_EQ(&a, m.network->pipes()[1]->fjoint1_);
    EXPECT_EQ(&c, m.network->pipes()[2]->fjoint1_);
    EXPECT_EQ(0u, far.pipeCount_);
}

TEST(FluidInitialisation, jointsNearAFaceAreMarkedOnlyWithBoundaryNodes) {
    // Box 0..10.4 on each axis: faces at 0.2 and 10.2; spring radius 0.1 m
    // (size factor 0.1), so a joint within 0.2 m of a face is on it.
    struct Case {
        const char* what;
        DVect3 position;
        int bit; // node state bit of both end nodes, -1 for none
        bool west, east, south, north, down, upper;
    } cases[] = {
        {"x boundary node near x min", {0.3, 5, 5}, 16, true, false, false, false, false, false},
        {"x boundary node near x max", {10.1, 5, 5}, 16, false, true, false, false, false, false},
        {"x boundary node too far", {0.5, 5, 5}, 16, false, false, false, false, false, false},
        {"near x min without the x bit", {0.3, 5, 5}, 17, false, false, false, false, false, false},
        {"y boundary node near y min", {5, 0.1, 5}, 17, false, false, true, false, false, false},
        {"z boundary node near z max", {5, 5, 10.3}, 18, false, false, false, false, false, true},
        {"no boundary node", {0.2, 0.2, 0.2}, -1, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkModel m;
        m.global.geometry().modelMin = DVect3(0, 0, 0);
        m.global.geometry().modelMax = DVect3(10.4, 10.4, 10.4);
        m.network->cellSpace_->init(1.0, DVect3(-1, -1, -1), 13, 13, 13);
        FJoint* j = m.network->createFJoint(m.spring(c.position, -1.0, 0.1), m.global, *m.lattice, false, 1e-3);
        ASSERT_NE(nullptr, j);
        if (c.bit >= 0)
            for (int64_t n : {j->spring_->end1(), j->spring_->end2()})
                m.lattice->nodeArray()[size_t(n)]->state() |= Node::bit(c.bit);
        m.network->markBoundaryJoints(m.global);
        EXPECT_EQ(c.west, j->boundaryWest_);
        EXPECT_EQ(c.east, j->boundaryEast_);
        EXPECT_EQ(c.south, j->boundarySouth_);
        EXPECT_EQ(c.north, j->boundaryNorth_);
        EXPECT_EQ(c.down, j->boundaryDown_);
        EXPECT_EQ(c.upper, j->boundaryUpper_);
    }
}

namespace {

struct InitialisedNetwork : NetworkModel {
    InitialisedNetwork() {
        lattice->nodeCellsSlot().reset(new NodeBucket);
        lattice->nodeCells()->setup(1.0, DVect3(-8, -8, -8), DVect3(8, 8, 8));
        FluidProperty water;
        water.density = 1000.0;
        water.viscosity = 0.001;
        water.bulkModulus = 2e9;
        description.fluids["Water"] = water;
        description.fluid.fluidType = "Water";
        description.fluid.fluidResolution = 1.0;
        description.fluid.uniformPressure = 1e6; // Pa
        network->buildFluidTable(description);
        lattice->bindModelData(&description);
    }
    ~InitialisedNetwork() { lattice->bindModelData(nullptr); }
    // A joint on a spring of a joint set, with the given aperture.
    FJoint& jointSetJoint(const DVect3& centre, double aperture) {
        FJoint* j = network->createFJoint(spring(centre, aperture), global, *lattice, false, 1e-3);
        j->aperture_ = aperture;
        return *j;
    }
    ModelData description;
};

} // namespace

TEST(FluidInitialisation, preparesTheNetworkOfANewModel) {
    InitialisedNetwork m;
    FJoint& a = m.jointSetJoint(DVect3(0, 0, 0), 0.0); // closed joint
    FJoint& b = m.jointSetJoint(DVect3(0.8, 0, 0), 1e-5);
    b.injectionRate_ = 1e-3;
    FJoint& alone = m.jointSetJoint(DVect3(5, 5, 5), 1e-3);
    m.network->initializeFluid(m.global, m.description, {});

    ASSERT_EQ(1u, m.network->pipes().size()) << "one pipe between the two neighbours";
    EXPECT_EQ(1e-6, a.aperture_);
    EXPECT_TRUE(a.inactive_);
    EXPECT_EQ(1e-4, b.aperture_) << "an injecting joint opens to at least 1e-4 m";
    EXPECT_EQ(1, a.pipeCount_);
    EXPECT_GT(a.averageLength_.toDouble(), 0.0);
    EXPECT_EQ(0, alone.pipeCount_);
    EXPECT_EQ(0.5, alone.averageLength_.toDouble()) << "without pipe: half a fluid resolution from the time step";
    EXPECT_GT(m.network->timeStep_, 0.0) << "the first time step";
    // Uniform 1 MPa over a reference of 0: every open joint at 1 MPa.
    EXPECT_DOUBLE_EQ(1e6, a.pressure_);
    EXPECT_DOUBLE_EQ(1e6, b.pressure_);
    EXPECT_DOUBLE_EQ(1e6, alone.pressure_);

    // Initialised again with its pipes: none is added, none doubled.
    m.network->initializeFluid(m.global, m.description, {});
    EXPECT_EQ(1u, m.network->pipes().size());

    // In field units the uniform pressure is entered in psi.
    m.description.useFieldUnits = true;
    m.description.fluid.uniformPressure = 100.0;
    m.network->initializeFluid(m.global, m.description, {});
    EXPECT_DOUBLE_EQ(100.0 * 6894.757, alone.pressure_);
    EXPECT_DOUBLE_EQ(100.0 * 6894.757, b.pressure_);
}

TEST(FluidInitialisation, aDamagedCalibrationTableEndsItBeforeAnyPipe) {
    InitialisedNetwork m;
    m.joint(DVect3(0, 0, 0));
    m.joint(DVect3(0.8, 0, 0));
    m.description.flowCalibrationFactors = {{0.5, 1.0}, {1.0, 2.0}, {1.0 + 1e-9, 3.0}};
    EXPECT_THROW(m.network->initializeFluid(m.global, m.description, {}), Exception);
    EXPECT_TRUE(m.network->pipes().empty());
}
