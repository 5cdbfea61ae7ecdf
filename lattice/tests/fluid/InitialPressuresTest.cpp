// Initial and reset pressures, the face pressures, the sink and the
// cluster hold.

#include "FlowNetworkSupport.h"
#include "fluid/PerforationClusters.h"

#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/Archive.h"
#include "core/JointProp.h"
#include "fluid/Clust.h"
#include "fluid/SinkRecord.h"
#include "model/Seam.h"
#include "morvel/IKernelOutput.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

using namespace morvellattice;
using flowtest::FlowModel;

namespace {

// Drives the fluid network's setters for initial pressures, face pressures, the sink and held
// clusters on small hand-placed models, and compares joint state, sums and report texts with
// worked values. Joints and springs hold pressures in Pa relative to a reference stress, while the
// reference override, sink pressure and seam pressures are entered in MPa, or for the first two in
// psi under field units. The sink tests depend on order: joints and pipes first, then the search
// cells, then identifySinkJoints, and activation or post-steps last. Messages keeps the
// information lines so that a test can count and compare them.
struct Messages : morvel::IKernelOutput {
    void information(const QString& text) override { info << text; }
    void warning(const QString&) override {}
    void error(const QString&) override {}
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}
    QStringList info;
};

// A joint on a joint set named setName (empty: no joint set).
FJoint& jointOnSet(FlowModel& m, const DVect3& p, const char* setName, std::vector<std::unique_ptr<JointProp>>& props) {
    FJoint& j = m.addJoint(p, 1e-3);
    // Only a null pointer means no joint set; an empty string would still create a JointProp with
    // an empty name.
    if (setName) {
        props.push_back(std::make_unique<JointProp>());
        props.back()->name_ = setName;
        // The spring gets a raw pointer while props keeps ownership, so props must live as long as
        // the set is read. Holding unique_ptr keeps the address valid when the vector grows.
        j.spring_->setJointProp(props.back().get());
    }
    return j;
}

} // namespace

TEST(PressureByElevation, setsRelativeHeadsAndClampsWithoutCavitation) {
    FlowModel m;
    m.model.overrideMinStressReference = 1.5; // MPa
    FJoint& deep = m.addJoint(DVect3(0.0, 0.0, -100.0), 1e-3);
    FJoint& shallow = m.addJoint(DVect3(0.0, 0.0, 60.0), 1e-3);
    // The odd value 7.0 is a marker: any write to a joint of zero aperture would show up as a
    // change.
    FJoint& closed = m.addJoint(DVect3(0.0, 0.0, -10.0), 0.0, 7.0);
    QString message;
    // P = (0 - z) 1e4 + 2e6 - 1.5e6
    m.network->setPressureByElevation(message, false, 2e6, 1e4, 0.0, 0, QString(), false, true, false, false, 0.0);
    // At z = -100 the sum is 100 * 1e4 + 2e6 - 1.5e6 = 1.5e6 Pa, and the joint's spring receives
    // the same relative value.
    EXPECT_DOUBLE_EQ(deep.pressure_, 1.5e6);
    EXPECT_EQ(deep.saturation_, 1.0);
    EXPECT_DOUBLE_EQ(deep.spring_->matrixPressureRef(), 1.5e6);
    EXPECT_EQ(shallow.pressure_, 0.0); // -0.1 MPa: dry at 0
    EXPECT_EQ(shallow.saturation_, 0.0);
    EXPECT_EQ(closed.pressure_, 7.0); // zero aperture: untouched
    // The closed joint is left out of this count, unlike in the uniform pressure report, which
    // includes joints of zero aperture.
    EXPECT_EQ(message, "\nPressures for elevation 0m were set to 2 joints and 0 springs");

    // With a cavitation pressure the negative value stays, saturated.
    m.global.fluid().cavitationPressure = -1e5;
    // The shallow joint again works out at -60 * 1e4 + 0.5e6 = -1e5 Pa, which is exactly the
    // cavitation pressure, so it is kept instead of being raised to 0.
    m.network->setPressureByElevation(message, false, 2e6, 1e4, 0.0, 0, QString(), false, false, false, false, 0.0);
    EXPECT_DOUBLE_EQ(shallow.pressure_, -1e5);
    EXPECT_EQ(shallow.saturation_, 1.0);

    // Relaxation blends with the current pressure.
    m.network->setPressureByElevation(message, false, 3e6, 1e4, 0.0, 0, QString(), false, false, false, true, 0.25);
    // The new target is 1e6 + 3e6 - 1.5e6 = 2.5e6 Pa. The factor 0.25 weights the old pressure,
    // not the new one, which gives 2.25e6 Pa.
    EXPECT_DOUBLE_EQ(deep.pressure_, 0.75 * 2.5e6 + 0.25 * 1.5e6);
}

TEST(PressureByElevation, springsTooAndFieldUnitsMessage) {
    FlowModel m;
    m.model.useFieldUnits = true;
    m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3);
    // An open spring without fluid joint between two nodes at z = -10 and -20.
    auto* s = new SpringML;
    // The array size is the index the next node will get, so each end must be set before its
    // addNode call; swapping the two would point one past the new node.
    s->setEnd1(int64_t(m.lattice->nodeArray().size()));
    m.addNode(DVect3(0.0, 0.0, -10.0));
    s->setEnd2(int64_t(m.lattice->nodeArray().size()));
    m.addNode(DVect3(0.0, 0.0, -20.0));
    m.lattice->springs().push_back(s);
    auto* intact = new SpringML;
    // A spring flagged SKIP_MECH gets no pressure and is not counted, which the zero reference at
    // the end confirms.
    intact->setFlags(Spring::SKIP_MECH);
    m.lattice->springs().push_back(intact);

    QString message;
    // The elevation goes in as metres (304.8) even in field units; only the report converts it, to
    // 1000ft.
    m.network->setPressureByElevation(message, true, 1e6, 100.0, 1000.0 * 0.3048, 0, QString(), true, true, false,
                                      false, 0.0);
    EXPECT_EQ(message, "\nPressures for elevation 1000ft were set to 1 joints and 1 springs");
    // The spring is taken at the middle of its end nodes, z = -15, so the height difference is
    // 319.8 m and the pressure 31980 + 1e6 = 1031980 Pa.
    EXPECT_DOUBLE_EQ(s->matrixPressureRef(), (304.8 + 15.0) * 100.0 + 1e6);
    EXPECT_DOUBLE_EQ(s->relativeMatrixPressureValue(), s->matrixPressureRef());
    EXPECT_EQ(intact->matrixPressureRef(), 0.0);
}

TEST(PressureSets, selectJointsBySetTypeAndName) {
    FlowModel m;
    std::vector<std::unique_ptr<JointProp>> props;
    FJoint& plain = jointOnSet(m, DVect3(0.0, 0.0, 0.0), nullptr, props);
    FJoint& north = jointOnSet(m, DVect3(1.0, 0.0, 0.0), "North", props);
    // Each row gives the selection type, the set name and whether the joint without a set and the
    // North joint are expected to match. Type 1 compares names with case, though Wall and Smaller
    // also take the North joint. Type 2 takes just the joint without a set. Type 3 takes that
    // joint as well as a name match, so South selects plain but not north.
    struct Case {
        int32_t type;
        const char* name;
        bool plain, north;
    } cases[] = {
        {0, "", true, true},         {1, "North", false, true}, {1, "north", false, false}, {1, "Wall", false, true},
        {1, "Smaller", false, true}, {2, "North", true, false}, {3, "ALL", true, true},     {3, "South", true, false},
        {5, "North", false, true},   {6, "North", true, false}, {4, "", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FluidJoint::matchesPressureSet(plain, c.type, c.name), c.plain) << c.type << " " << c.name;
        EXPECT_EQ(FluidJoint::matchesPressureSet(north, c.type, c.name), c.north) << c.type << " " << c.name;
    }
}

TEST(UniformPressure, appliesRelativePressureAndReports) {
    FlowModel m;
    m.model.overrideMinStressReference = 1.0;
    FJoint& a = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3);
    FJoint& closed = m.addJoint(DVect3(1.0, 0.0, 0.0), 0.0, 5.0);
    QString message;
    // Target 0 writes to no joint, yet the call still returns true and reports a count of zero.
    EXPECT_TRUE(m.network->setUniformPressure(false, 3e6, 0, "all", false, false, false, message, false, 0.0));
    EXPECT_EQ(message, "Uniform pressure 3.000 MPa was applied to 0 fluid nodes");
    EXPECT_EQ(a.pressure_, 0.0);

    message.clear();
    // Target 1 goes to the springs: both joints' springs are counted, the closed one's included,
    // and the node count stays 0.
    m.network->setUniformPressure(false, 3e6, 1, "all", true, true, false, message, false, 0.0);
    EXPECT_EQ(message, "Uniform pressure 3.000 MPa was applied to 0 fluid nodes and 2 springs");

    message.clear();
    m.network->setUniformPressure(false, 3e6, 2, "", false, true, false, message, false, 0.0);
    EXPECT_EQ(message, "Uniform pressure 3.000 MPa was applied to 2 fluid nodes"); // zero aperture counted
    // The stored value is relative: 3e6 Pa less the 1 MPa reference. The closed joint is counted
    // in the report but keeps its 5.0.
    EXPECT_DOUBLE_EQ(a.pressure_, 2e6);
    EXPECT_EQ(a.saturation_, 1.0);
    EXPECT_EQ(closed.pressure_, 5.0);

    // Below the reference without cavitation: 0 and dry; the spring keeps P.
    message.clear();
    m.model.useFieldUnits = true; // reference 1 psi
    // The same override of 1.0 now means 1 psi = 6894.757 Pa, so 1000 Pa becomes -5894.757 Pa
    // relative. The report shows the absolute input instead, 1000 / 6894.757 = 0.145 psi.
    m.network->setUniformPressure(true, 1000.0, 2, "", false, true, false, message, false, 0.0);
    EXPECT_EQ(message, "Uniform pressure 0.145 psi was applied to 2 fluid nodes");
    EXPECT_EQ(a.pressure_, 0.0);
    EXPECT_EQ(a.saturation_, 0.0);
    EXPECT_DOUBLE_EQ(a.spring_->matrixPressureRef(), 1000.0 - 6894.757);
}

TEST(FacePressure, fixesJointsOnTheFaceOnly) {
    FlowModel m;
    FJoint& top = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3, 1.0);
    FJoint& side = m.addJoint(DVect3(1.0, 0.0, 0.0), 1e-3, 1.0);
    top.boundaryUpper_ = true;
    side.boundaryEast_ = true;
    // Face 7 does not select the upper boundary, so the top joint must keep both its pressure and
    // its free state.
    m.network->setFacePressure(4e6, 7);
    EXPECT_EQ(top.pressure_, 1.0);
    EXPECT_TRUE(top.pressureFree_);
    // Face 5 selects joints flagged boundaryUpper_. Besides writing the pressure as passed, it
    // clears pressureFree_ and fills the joint, while the east joint stays as it was.
    m.network->setFacePressure(4e6, 5);
    EXPECT_EQ(top.pressure_, 4e6);
    EXPECT_FALSE(top.pressureFree_);
    EXPECT_EQ(top.saturation_, 1.0);
    EXPECT_EQ(side.pressure_, 1.0);
}

TEST(Sink, lengthZeroMarksNothingAndStopsPending) {
    FlowModel m;
    Messages out;
    m.global.setOutput(&out);
    m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3);
    // A model that uses no sink hears nothing of its geometry.
    m.network->identifySinkJoints();
    EXPECT_TRUE(out.info.empty());
    // The geometry complaint depends on this flag; with the same zero length, the first call
    // stayed silent.
    m.model.fluid.sinkActive = true;
    m.network->identifySinkJoints();
    ASSERT_EQ(out.info.size(), 1);
    EXPECT_EQ(out.info[0], "Cannot identify sink fluid nodes. The sink geometry is not properly (length equal 0)");
    EXPECT_TRUE(m.network->sink_.joints.empty());
    // Activation hands its complaint back as a list instead of sending it to the output, and
    // clears pending so the sink no longer waits.
    const QStringList lines = m.network->activateSink();
    EXPECT_EQ(lines, QStringList{"Cannot activate sink. The sink geometry is not properly (length equal 0)"});
    EXPECT_FALSE(m.network->sink_.pending);
    // With no inflow the flow-weighted mean temperature would be 0 / 0, so the expected result is
    // a plain 0.
    m.network->sumSinkInflow(); // no sink neighbours: no inflow, temperature 0
    EXPECT_EQ(m.network->sink_.flowRate, 0.0);
    EXPECT_EQ(m.network->sink_.temperature, 0.0);
    // The output object is declared after the model and destroyed before it, so it is detached
    // here to keep the model from holding a dangling pointer.
    m.global.setOutput(nullptr);
}

TEST(Sink, pointSinkWithoutNearJointReportsFourLines) {
    FlowModel m;
    Messages out;
    m.global.setOutput(&out);
    m.model.fluid.sinkLength = 10.0;
    // A radius of 0 makes this a point sink, which looks for the closest joint instead of the
    // joints inside a cylinder.
    m.model.fluid.sinkRadius = 0.0;
    m.model.fluid.sinkCoordinate = DVect3(50.0, 0.0, 0.0);
    m.global.fluid().fluidResolution = 1.0;
    m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3);
    // Sixty cells of 1 m from x = -2 reach x = 58, so the sink point at x = 50 lies inside the
    // cell space and the search fails only for want of a joint nearby.
    m.network->cellSpace_->init(1.0, DVect3(-2.0, -2.0, -2.0), 60, 4, 4);
    // The joint was added before init laid out the cells, so it has to be entered again before the
    // search can find it.
    m.network->reinsertCellSpace();
    m.network->identifySinkJoints();
    // The four lines of text arrive as one information entry with line breaks inside it.
    ASSERT_EQ(out.info.size(), 1);
    EXPECT_EQ(out.info[0], "Unable to mark Sink fluid  nodes. No fluid elements were found at coordinate \n"
                           "50,0,0\n and radius = \n0");
    m.global.setOutput(nullptr);
}

TEST(Sink, pointSinkMarksTheClosestJointAndItsNeighboursThenActivates) {
    FlowModel m;
    m.model.fluid.sinkLength = 10.0;
    // The distances to the joints at 0, 1 and 2 are 1.1, 0.1 and 0.9, so b is the closest.
    m.model.fluid.sinkCoordinate = DVect3(1.1, 0.0, 0.0);
    m.model.fluid.sinkConstantPressure = 2.0; // MPa
    m.global.fluid().fluidResolution = 1.0;
    FJoint& a = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3, 5e6);
    FJoint& b = m.addJoint(DVect3(1.0, 0.0, 0.0), 1e-3, 5e6);
    FJoint& c = m.addJoint(DVect3(2.0, 0.0, 0.0), 1e-3, 5e6);
    m.connect(a, b, 1e-3, 1.0);
    m.connect(b, c, 1e-3, 1.0);
    m.network->cellSpace_->init(1.0, DVect3(-2.0, -2.0, -2.0), 8, 4, 4);
    m.network->reinsertCellSpace();
    m.network->identifySinkJoints();
    // The two marks exclude each other: the sink joint carries only its own bit, and joints one
    // pipe away carry only the neighbour bit.
    EXPECT_EQ(b.stateFlags_, SinkRecord::sinkJointBit);
    EXPECT_EQ(a.stateFlags_, SinkRecord::sinkNeighbourBit);
    EXPECT_EQ(c.stateFlags_, SinkRecord::sinkNeighbourBit);
    // The set holds the neighbours together with the sink joint, which matters wherever a mean is
    // taken over it.
    EXPECT_EQ(m.network->sink_.joints.size(), 3u);

    EXPECT_TRUE(m.network->activateSink().isEmpty());
    EXPECT_TRUE(m.network->sink_.active);
    // Activation converts 2 MPa to Pa and fixes only the sink joint; the neighbours keep their
    // pressure, so there is a drop to drive the inflow.
    EXPECT_EQ(b.pressure_, 2e6);
    EXPECT_FALSE(b.pressureFree_);
    EXPECT_EQ(a.pressure_, 5e6);
    EXPECT_EQ(m.network->activateSink(), QStringList{"sink is already active"});

    // Inflow from the neighbours: 1e-4 from a, 2e-5 from c.
    a.temperature_ = 40.0;
    c.temperature_ = 10.0;
    // Positive flow runs into a pipe's first joint. The neighbour is first in one pipe and second
    // in the other, so both signs must be handled to count as inflow.
    m.pipe(0).flowRate_ = -1e-4; // out of a (fjoint1) into b
    m.pipe(1).flowRate_ = 2e-5;  // into b (fjoint1) from c
    m.network->sumSinkInflow();
    EXPECT_NEAR(m.network->sink_.flowRate, 1.2e-4, 1e-18);
    // The temperature is weighted by flow: (4e-3 + 2e-4) / 1.2e-4 = 35, close to the 40 of the
    // stronger inflow.
    EXPECT_NEAR(m.network->sink_.temperature, (1e-4 * 40.0 + 2e-5 * 10.0) / 1.2e-4, 1e-12);
}

TEST(Sink, cylinderSinkMarksJointsInsideAndArmsOnThreshold) {
    FlowModel m;
    m.model.fluid.sinkLength = 4.0;
    m.model.fluid.sinkRadius = 0.5;
    m.model.fluid.sinkDip = 0.0;
    m.model.fluid.sinkDipDirection = 90.0; // along +x
    // The axis runs from x = -0.5 to 3.5, so joints 0 to 3 fall inside, joint 4 is the neighbour
    // beyond the end, and joint 5 is out of reach.
    m.model.fluid.sinkCoordinate = DVect3(-0.5, 0.0, 0.0);
    // A fixed boundary makes the sink wait until the mean joint pressure exceeds the constant
    // pressure.
    m.model.fluid.sinkFixedBoundary = true;
    m.model.fluid.sinkConstantPressure = 1.0; // MPa
    std::vector<FJoint*> j;
    for (int i = 0; i < 6; ++i)
        j.push_back(&m.addJoint(DVect3(i, 0.0, 0.0), 1e-3, 0.5e6));
    for (int i = 0; i + 1 < 6; ++i)
        m.connect(*j[size_t(i)], *j[size_t(i + 1)], 1e-3, 1.0);
    // Spring cells of the lattice over the chain.
    m.lattice->springCellsSlot().reset(new SpringBucket);
    NodeBucket nodeCells;
    nodeCells.setup(0.1, DVect3(-2.0, -2.0, -2.0), DVect3(8.0, 2.0, 2.0));
    // The cells are filled from the springs present at this moment, so the chain has to be
    // complete first.
    m.lattice->springCells()->fill(m.lattice->springs(), nodeCells, m.lattice->nodeArray(), 0.0, false,
                                   m.lattice->runControl());
    m.network->identifySinkJoints();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(j[size_t(i)]->stateFlags_, SinkRecord::sinkJointBit) << i;
    EXPECT_EQ(j[4]->stateFlags_, SinkRecord::sinkNeighbourBit);
    EXPECT_EQ(j[5]->stateFlags_, 0u);
    EXPECT_EQ(m.network->sink_.joints.size(), 5u);

    // Pending: the post-step sums the pressures; the next one compares
    // their mean with the threshold.
    m.network->sinkPostStep();
    // The sum covers all five joints in the set, the neighbour included: 5 * 0.5e6 = 2.5e6 Pa.
    EXPECT_DOUBLE_EQ(m.network->sink_.pressureSum, 2.5e6);
    EXPECT_FALSE(m.network->sink_.active);
    for (FJoint* x : j)
        x->pressure_ = 1.5e6;
    // This step still compares the stored mean of 2.5e6 / 5 = 0.5 MPa with the 1 MPa threshold,
    // and only then stores the new sum of 7.5e6.
    m.network->sinkPostStep();
    EXPECT_FALSE(m.network->sink_.active); // the sum compared is the previous one
    // Now the stored mean is 1.5 MPa and the sink opens. The four joints inside drop to the 1 MPa
    // threshold, while neighbour 4 keeps 1.5 MPa.
    m.network->sinkPostStep();
    EXPECT_TRUE(m.network->sink_.active);
    EXPECT_EQ(m.network->sink_.thresholdPressure, 1e6);
    EXPECT_EQ(j[0]->pressure_, 1e6);
    EXPECT_EQ(j[4]->pressure_, 1.5e6);
}

TEST(ClusterHold, holdsTheChosenClustersInsideJoints) {
    FlowModel m;
    Clust* c = m.lattice->perforationClusters().addCluster(nullptr, DVect3(), 1.0, 1, false, 1, 0.01, 0.8, 1.0,
                                                           Clust::ClusterRecord, 0, DVect3(), DVect3(), QString());
    FJoint& in = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3, 1.0);
    FJoint& out = m.addJoint(DVect3(1.0, 0.0, 0.0), 1e-3, 1.0);
    in.injectionRate_ = 1e-3;
    // Membership in fJointsIn_ decides which joints are held; the joint called out is not listed
    // and must keep its pressure.
    c->fJointsIn_.push_back(&in);
    // This is a reference into the model's state, so the edits below reach the network without
    // another call.
    Global::Fluid& st = m.global.fluid();
    m.network->holdClusterPressures(); // no held clusters: nothing
    st.heldClusters.push_back(c);
    st.clusterHoldMode = 1;
    st.clusterHoldPressure = 3e6;
    st.clusterHoldConcentration = 0.2;
    // Applying the mode fixes the pressure and stops the injection; the held pressure and
    // concentration are written only by holdClusterPressures.
    m.network->applyClusterHoldMode();
    EXPECT_FALSE(in.pressureFree_);
    EXPECT_EQ(in.injectionRate_, 0.0);
    m.network->holdClusterPressures();
    EXPECT_EQ(in.pressure_, 3e6);
    EXPECT_EQ(in.proppantConcentration_, 0.2);
    EXPECT_EQ(in.saturation_, 1.0);
    EXPECT_EQ(out.pressure_, 1.0);
    // Leaving the hold needs a second applyClusterHoldMode, since changing the mode alone does not
    // free the joints.
    st.clusterHoldMode = 0;
    m.network->applyClusterHoldMode();
    EXPECT_TRUE(in.pressureFree_);
}

TEST(Sink, heatModeCarriesEnergyAtTheMeanTemperature) {
    FlowModel m;
    m.model.fluid.sinkLength = 10.0;
    m.model.fluid.sinkCoordinate = DVect3(0.0, 0.0, 0.0);
    m.global.fluid().fluidResolution = 1.0;
    m.global.clock().timeStep = 0.5;
    FJoint& sink = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3);
    FJoint& next = m.addJoint(DVect3(1.0, 0.0, 0.0), 1e-3);
    Pipe& p = m.connect(next, sink, 1e-3, 1.0);
    m.network->cellSpace_->init(1.0, DVect3(-2.0, -2.0, -2.0), 6, 4, 4);
    m.network->reinsertCellSpace();
    m.network->identifySinkJoints();
    FixedSum sums[2]; // power, energy
    next.temperature_ = 60.0;
    p.flowRate_ = -2e-3; // out of next (fjoint1) into the sink joint
    // Both calls share the same sums, so anything added before activation would also spoil the
    // values checked after it.
    m.network->sinkNeighbourFlux(next, 20.0, 3.0, 0.5, 10.0, true, sums);
    EXPECT_TRUE(sums[0].isZero()); // the sink is not active yet
    m.network->activateSink();
    m.network->sinkNeighbourFlux(next, 20.0, 3.0, 0.5, 10.0, true, sums);
    // e = ((60 + 20) / 2 - 10) q f1 f2
    const double e = 30.0 * 2e-3 * 1.5;
    // The mean of 60 and 20 is 40, less the base of 10 gives 30; times 2e-3 and 1.5 this is 0.09.
    // The energy is that power over the 0.5 time step, 0.045.
    EXPECT_NEAR(sums[0].value(), e, 1e-15);
    EXPECT_NEAR(sums[1].value(), e * 0.5, 1e-15);
}

TEST(SinkRecordArchive, fieldsFollowTheStateVersion) {
    ModelData model;
    // The active flag comes from the model and not from the stream: it reads back true even for
    // version 30, which writes no bytes.
    model.fluid.sinkActive = true;
    SinkRecord written;
    written.energy.fromDouble(1.5);
    written.flowRate = 2.5;
    written.power.fromDouble(3.5);
    written.temperature = 4.5;
    for (int32_t version : {30, 31, 32, 33}) {
        std::stringstream ss;
        {
            // The inner scope ends the writing archive before the stream's size is taken and the
            // reader starts.
            Archive ar(&ss, true, true, false);
            written.archive(ar, version, model);
        }
        // Version 31 stores energy and flow rate (16 bytes), 32 adds the power and 33 the
        // temperature, 8 bytes each. Fields a version lacks read as 0.
        EXPECT_EQ(ss.str().size(), size_t(version < 31 ? 0 : version == 31 ? 16 : version == 32 ? 24 : 32));
        SinkRecord read;
        Archive ar(&ss, false, true, false);
        read.archive(ar, version, model);
        EXPECT_TRUE(read.active);
        EXPECT_EQ(read.energy.toDouble(), version >= 31 ? 1.5 : 0.0);
        EXPECT_EQ(read.flowRate, version >= 31 ? 2.5 : 0.0);
        EXPECT_EQ(read.power.toDouble(), version > 31 ? 3.5 : 0.0);
        EXPECT_EQ(read.temperature, version > 32 ? 4.5 : 0.0);
    }
}

TEST(SeamPressure, overridesJointsInAnInitialisingSeam) {
    FlowModel m;
    m.model.overrideMinStressReference = 0.5; // MPa
    auto* seam = new Seam;
    seam->setInitializePressureActive(true);
    seam->setInitializePressureType(1); // initialises fractures
    seam->setConstantPressure(3.0);     // MPa
    seam->setPressureGradient(0.01);    // MPa/m
    seam->setApplyPressureGradient(true);
    m.model.seams.push_back(seam);
    FJoint& inSeam = m.addJoint(DVect3(0.0, 0.0, -100.0), 1e-3);
    FJoint& outside = m.addJoint(DVect3(1.0, 0.0, -100.0), 1e-3);
    std::vector<std::unique_ptr<JointProp>> props;
    FJoint& jointed = jointOnSet(m, DVect3(2.0, 0.0, -100.0), "J1", props);
    // The region number of the spring's first end node is the index into the model's seams, so 0
    // picks the seam added above.
    m.lattice->nodeAt(inSeam.spring_->end1()).regionNumber_ = 0;
    m.lattice->nodeAt(jointed.spring_->end1()).regionNumber_ = 0;
    m.lattice->nodeAt(outside.spring_->end1()).regionNumber_ = Node::secondRegionFamily; // second family: no seam

    QString message;
    m.network->setUniformPressure(false, 1e6, 3, "all", false, false, true, message, false, 0.0);
    // P = c - R0 e + g |z - zr|, z the first end node's elevation
    const double z = -100.01;
    // With the gradient of 0.01 MPa/m = 1e4 Pa/m this is 2.5e6 + 1000100 = 3500100 Pa. The joint
    // outside the seam gets just the uniform 1e6 - 0.5e6.
    EXPECT_NEAR(inSeam.pressure_, 3e6 - 0.5e6 + 1e4 * std::fabs(z), 1e-6);
    EXPECT_DOUBLE_EQ(outside.pressure_, 0.5e6);
    EXPECT_NEAR(jointed.pressure_, inSeam.pressure_, 1e-6);

    // A seam that does not initialise fractures leaves jointed fluid joints
    // alone; a jointed spring itself only with a type above 3.
    seam->setInitializePressureType(0);
    // The jointed one falls back to the uniform pressure, while the joint whose spring has no
    // joint set still takes the seam's.
    m.network->setUniformPressure(false, 1e6, 3, "all", false, false, true, message, false, 0.0);
    EXPECT_DOUBLE_EQ(jointed.pressure_, 0.5e6);
    EXPECT_NEAR(inSeam.pressure_, 3e6 - 0.5e6 + 1e4 * std::fabs(z), 1e-6);
    double p = 1.0;
    EXPECT_FALSE(FJoint::layerInitialPressure(&m.global, *jointed.spring_, p, true));
    EXPECT_FALSE(FJoint::layerInitialPressure(&m.global, *jointed.spring_, p, false));
    seam->setInitializePressureType(4);
    EXPECT_TRUE(FJoint::layerInitialPressure(&m.global, *jointed.spring_, p, false));
    EXPECT_EQ(p, inSeam.pressure_);

    // A seam index beyond the model's seams is an error.
    m.lattice->nodeAt(inSeam.spring_->end1()).regionNumber_ = 3;
    // The model has a single seam, so index 3 must throw instead of quietly falling back to the
    // uniform pressure.
    EXPECT_THROW(FJoint::layerInitialPressure(&m.global, *inSeam.spring_, p, true), std::out_of_range);
}

// The model object's fluid services: the interface's pressure reset in SI
// with its report in the model's units (MPa here), the fluid-type change with the model's
// current fluid values, and the sink initialisation that waits for the
// threshold of a fixed-boundary sink.
TEST(ModelFluidServices, pressureResetFluidTypeAndSinkThreshold) {
    FlowModel m;
    m.model.overrideMinStressReference = 1.0;
    FJoint& a = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3);
    const QString text = m.global.resetPressure(false, false, false, 2, false, "", 0.0, 3e6, 0.0, 0.0);
    EXPECT_EQ(text, "Uniform pressure 3.000 MPa was applied to 1 fluid nodes");
    EXPECT_DOUBLE_EQ(a.pressure_, 2e6);
    // With the gradient (Pa/m) from the elevation (m): 10 m above the joint.
    const QString graded = m.global.resetPressure(false, true, false, 2, false, "", 1e4, 2e6, 0.0, 10.0);
    EXPECT_TRUE(graded.startsWith("\nPressures for elevation 10m were set to 1 joints")) << qPrintable(graded);
    // The height of 10 m adds 1e5 Pa to the 2e6 Pa, and the 1 MPa reference comes off, leaving
    // 1.1e6 Pa.
    EXPECT_DOUBLE_EQ(a.pressure_, 10.0 * 1e4 + 2e6 - 1e6);

    FluidProperty gel;
    gel.density = 1100.0;
    gel.viscosity = 0.05;
    m.model.fluids["Gel"] = gel;
    m.global.setFluidType("Gel", &m.model);
    EXPECT_EQ(m.model.fluid.fluidType, "Gel");
    // The fluid type has to be set first: slots 2 and 3 take the current fluid's viscosity, 0.05
    // for Gel, while the argument goes to slot 0.
    m.global.resetFluidValues(7.0);
    EXPECT_EQ(m.global.fluid().fluidValues[0], 7.0);
    EXPECT_EQ(m.global.fluid().fluidValues[1], 0.0);
    EXPECT_EQ(m.global.fluid().fluidValues[2], 0.05);
    EXPECT_EQ(m.global.fluid().fluidValues[3], 0.05);

    m.model.fluid.sinkFixedBoundary = true;
    m.model.fluid.sinkConstantPressure = 1.5; // MPa
    // The joint and the sum are placed by hand, standing in for the search and the post-step. One
    // joint with 1e6 Pa gives a mean of 1 MPa, below the 1.5 MPa threshold.
    m.network->sink_.joints.insert(&a);
    m.network->sink_.pressureSum = 1e6;
    const QStringList waiting = m.global.initializeSink();
    EXPECT_EQ(waiting, QStringList{"Sink will be activated when the current the sink fluid nodes pressure 1 Mpa is "
                                   "greater than pressure threshold 1.5 Mpa"});
    EXPECT_DOUBLE_EQ(m.network->sink_.thresholdPressure, 1.5e6);
    EXPECT_FALSE(m.network->sink_.active);

    // Field units: the threshold is given in psi.
    m.model.useFieldUnits = true;
    // The check also rewrites thresholdPressure in Pa, here 1.5 * 6894.757 = 10342.1355, so a
    // change of units takes effect at the next check.
    EXPECT_TRUE(m.network->sink_.thresholdReached(m.model)); // 1 MPa > 1.5 psi
    EXPECT_EQ(m.network->sink_.thresholdPressure, 1.5 * 6894.757);
}

// A fixed-boundary sink waiting for its threshold shows the mean pressure of
// its joints (stored in Pa) in the unit the threshold is entered in: MPa, or
// psi in field units (a pressure, not a gradient).
TEST(ModelFluidServices, sinkWaitingMessageShowsTheMeanPressureInTheEnteredUnit) {
    struct Case {
        bool fieldUnits;
        double entered;     // MPa or psi
        double pressureSum; // Pa, over two joints
        const char* line;
    };
    // Every mean lies below its threshold, so the sink stays closed and the waiting line is
    // returned. Dividing the sum by the two joints is what turns 5e6 Pa into 2.5 MPa.
    const Case cases[] = {
        {false, 3.5, 5e6,
         "Sink will be activated when the current the sink fluid nodes pressure 2.5 Mpa is greater than pressure "
         "threshold 3.5 Mpa"},
        // 2.5 MPa = 362.594 psi; 400 psi = 2.758 MPa
        {true, 400.0, 5e6,
         "Sink will be activated when the current the sink fluid nodes pressure 362.594 psi is greater than "
         "pressure threshold 400 psi"},
        // 1000 psi over both joints: 6894757 Pa / 2 = 500 psi
        {true, 600.0, 1000.0 * 6894.757,
         "Sink will be activated when the current the sink fluid nodes pressure 500 psi is greater than pressure "
         "threshold 600 psi"},
    };
    for (const Case& c : cases) {
        FlowModel m;
        m.model.useFieldUnits = c.fieldUnits;
        m.model.fluid.sinkFixedBoundary = true;
        m.model.fluid.sinkConstantPressure = c.entered;
        m.network->sink_.joints.insert(&m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3));
        m.network->sink_.joints.insert(&m.addJoint(DVect3(1.0, 0.0, 0.0), 1e-3));
        m.network->sink_.pressureSum = c.pressureSum;
        EXPECT_EQ(m.global.initializeSink(), QStringList{c.line}) << "field units " << c.fieldUnits;
        EXPECT_FALSE(m.network->sink_.active);
    }
}
