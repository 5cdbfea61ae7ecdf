// Values, relocation and rebinding of the history kinds.

#include "../fluid/NetworkTestSupport.h"
#include "cycle/LatticeParts.h"

#include "history/HistContainer.h"
#include "history/HistoryCodes.h"
#include "history/ModelHistories.h"
#include "history/NodeHistories.h"
#include "history/SpringHistories.h"
#include "history/StressHistories.h"
#include "history/TotalFlowHistories.h"
#include "model/History.h"
#include "model/ModelData.h"
#include "zones/ZoneExport.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace morvellattice;
using networktest::NetworkModel;

TEST(NodeHistories, componentsAndMagnitudesOfTheBoundNode) {
    Global global(nullptr);
    Lattice* lattice = newLattice(nullptr);
    global.adoptLattice(lattice);
    Node* n = new Node;
    n->vel() = DVect3(3, -4, 12);
    n->disp() = DVect3(1, 2, 2);
    n->totalDisp() = DVect3(7, 8, 9);
    lattice->nodeArray().push_back(n);
    struct Case {
        int32_t code;
        double expected;
    } cases[] = {{1, 3}, {2, -4}, {3, 12}, {58, 13}, {4, 1}, {6, 2}, {59, 3}, {29, 7}, {31, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::unique_ptr<NodeHist> h;
        if (c.code <= 3 || c.code == 58)
            h.reset(new VelHist(c.code, lattice));
        else if (c.code <= 6 || c.code == 59)
            h.reset(new DispHist(c.code, lattice));
        else
            h.reset(new TotalDispHist(c.code, lattice));
        h->setNode(0);
        EXPECT_DOUBLE_EQ(c.expected, h->value());
        h->setNode(1); // past the last node
        EXPECT_EQ(0.0, h->value());
        h->setNode(-1);
        EXPECT_FALSE(h->isActive());
        EXPECT_EQ(0.0, h->value());
    }
}

TEST(NodeHistories, attachMovesToTheNodeNearestTheOldPosition) {
    Lattice old(nullptr);
    createLatticeParts(old);
    Node* a = new Node;
    a->pos() = DVect3(1, 1, 1);
    old.nodeArray().push_back(a);
    VelHist h(1, &old);
    h.setNode(0);
    h.attach(nullptr); // no new model: nothing to follow
    EXPECT_FALSE(h.isActive());

    VelHist g(1, &old);
    g.setNode(0);
    Global global(nullptr);
    Lattice* next = newLattice(nullptr);
    global.adoptLattice(next);
    for (const DVect3& p : {DVect3(5, 5, 5), DVect3(1.1, 1, 1), DVect3(-3, 0, 0)}) {
        Node* n = new Node;
        n->pos() = p;
        n->vel() = p;
        next->nodeArray().push_back(n);
    }
    g.attach(&global);
    EXPECT_TRUE(g.isActive());
    EXPECT_EQ(1, g.nodeIndex());
    EXPECT_DOUBLE_EQ(1.1, g.value());
}

namespace {

// The network model with a description in feet holding one history
// definition at a global position.
struct PressureModel : NetworkModel {
    PressureModel() {
        description.useFieldUnits = true;
        description.referencePoint = DVect3(1000, 0, 0);
        History d;
        d.type = History::FluidPressure;
        d.location = DVect3(1000, 0, 0); // ft, global: (0, 0, 0) m in the model
        d.usesGlobalCoordinate = true;
        description.histories.push_back(d);
        lattice->bindModelData(&description);
    }
    ~PressureModel() { lattice->bindModelData(nullptr); }
    ModelData description;
};

} // namespace

TEST(FluidHistories, pressureWaitsForAnElementWithinTwoResolutionsThenFollowsIt) {
    PressureModel m;
    FJoint& far = m.joint({3, 0, 0}); // 3 m: beyond 2 x the 1 m resolution
    far.pressure_ = 5.0;
    FluidPressureHist h(&m.global, 0);
    EXPECT_EQ(2.0, h.searchRadius());
    EXPECT_EQ(0.0, h.value());
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(DVect3(1000, 0, 0), m.description.histories[0].location);

    FJoint& near = m.joint({0.6096, 0, 0}); // 2 ft
    near.pressure_ = 7.0;
    EXPECT_EQ(7.0, h.value());
    EXPECT_TRUE(h.isActive());
    EXPECT_EQ(near.spring_, h.spring());
    // The definition shows the element in its own unit and frame: 2 ft east
    // of the global origin at 1000 ft.
    const DVect3 shown = m.description.histories[0].location;
    EXPECT_NEAR(1002.0, shown.x(), 1e-9);
    EXPECT_NEAR(0.0, shown.y(), 1e-12);
    EXPECT_NEAR(0.0, shown.z(), 1e-12);
    near.pressure_ = 8.0;
    EXPECT_EQ(8.0, h.value()); // bound: no new search
}

TEST(FluidHistories, temperatureNeverBindsToASinkElement) {
    PressureModel m;
    FJoint& sink = m.joint({0.2, 0, 0});
    sink.stateFlags_ |= FJoint::sinkNodeBit;
    sink.temperature_ = 90.0;
    FluidTemperatureHist t(&m.global, 0);
    EXPECT_EQ(0.0, t.value());
    FJoint& plain = m.joint({1.0, 0, 0});
    plain.temperature_ = 40.0;
    EXPECT_EQ(40.0, t.value());
    EXPECT_EQ(plain.spring_, t.spring());
}

TEST(FluidHistories, aDefinitionIndexOutsideTheModelIsRefused) {
    PressureModel m;
    m.joint({0.5, 0, 0});
    ApertureHist h(&m.global, 3);
    EXPECT_THROW(
        {
            try {
                h.value();
            } catch (const Exception& e) {
                EXPECT_STREQ("History record has invalid index.", e.what());
                throw;
            }
        },
        Exception);
}

TEST(ModelHistories, advectionTimeStepAboveTheBoundReadsZero) {
    NetworkModel m;
    ThermalAdvecTimeStepHist h(&m.global);
    h.setActive(true);
    m.network->advectionTimeStep_ = 1e50;
    EXPECT_EQ(0.0, h.value());
    m.network->advectionTimeStep_ = 0.25;
    EXPECT_EQ(0.25, h.value());
    FluidTimeStepHist f(&m.global);
    EXPECT_TRUE(f.isActive()); // a fluid network exists
    m.network->timeStep_ = 1e-3;
    EXPECT_EQ(1e-3, f.value());
}

// Restored by its code, the kind reads the sweeps of the implicit solver's
// last sub-step from the current model; processes report their largest.
TEST(ModelHistories, implicitSolverSweepsOfTheLastSubstep) {
    NetworkModel m;
    std::unique_ptr<Hist_base> h(createHistoryOfCode(65, &m.global, 0));
    EXPECT_EQ(65, h->code());
    EXPECT_TRUE(h->isMaximumOverRanks());
    m.global.fluid().implicitIterations = 17;
    EXPECT_EQ(0.0, h->value()); // inactive
    h->setActive(true);
    EXPECT_EQ(17.0, h->value());
}

// A history reads the model it is bound to, not the process-wide one, until
// attach binds it to none.
TEST(ModelHistories, readTheBoundModelUntilAttachRebinds) {
    Global bound(nullptr);
    bound.fluid().implicitIterations = 5;
    std::unique_ptr<Hist_base> h(createHistoryOfCode(65, &bound, 0));
    h->setActive(true);
    Global::setInstance(nullptr);
    EXPECT_EQ(5.0, h->value());
    Global::setInstance(&bound);
    h->attach(nullptr);
    EXPECT_EQ(0.0, h->value());
}

namespace {

// A lattice whose every spring adds a fixed force-times-branch sum.
class FixedStressLattice : public Lattice {
public:
    FixedStressLattice() : Lattice(nullptr) { createLatticeParts(*this); }
    bool accumulateSpringStress(const ISpring*, int endSelection, double* sums, double*, bool) const override {
        // Half a spring for end codes 1 and 2, the whole spring for 0.
        const double share = endSelection == 0 ? 1.0 : 0.5;
        const double t[6] = {2, 2, -4, 1, 0, 0}; // xx, yy, zz, xy, xz, yz
        for (int k = 0; k < 6; ++k)
            sums[k] += share * t[k];
        return true;
    }
};

} // namespace

TEST(StressHistories, zoneStressByCode) {
    // Two springs (end codes 0 and 1) in a 1 x 1 x 1.5 m zone: sums 1.5 t,
    // stress t = [[2, 1, 0], [1, 2, 0], [0, 0, -4]] Pa with principal values
    // 3, 1, -4.
    Global global(nullptr);
    auto* lattice = new FixedStressLattice;
    global.adoptLattice(lattice);
    ZoneExport zone(DCube(DVect3(0, 0, 0), DVect3(1, 1, 1.5)));
    SpringML a, b;
    zone.addSpring(&a, 0, true);
    zone.addSpring(&b, 1, true);
    struct Case {
        int32_t code;
        double expected;
    } cases[] = {
        {70, std::sqrt(26.0)}, {71, 3}, {72, 1}, {73, -4}, {74, 2}, {75, 1}, {76, 0}, {77, 2}, {78, 0}, {79, -4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        StressHist h(c.code, &global);
        EXPECT_EQ(0.0, h.value()); // no zone: as restored
        h.setZone(&zone);
        EXPECT_NEAR(c.expected, h.value(), 1e-12);
    }
}

TEST(TotalFlowHistories, oneSampleReadsFreshTotalsAndAddsTheMatrixFlowOnce) {
    // Fixed joints: net flows -2 (into the network) and 0.5 (out of it);
    // a free joint with 2 pipes at 1 MPa holds the counted volume. The last
    // matrix sub-step left inflow -0.25 and outflow 0.75.
    NetworkModel m;
    FJoint& in = m.joint({0, 0, 0});
    in.pressureFree_ = false;
    in.flowRate_.fromDouble(-2.0);
    FJoint& out = m.joint({2, 0, 0});
    out.pressureFree_ = false;
    out.flowRate_.fromDouble(0.5);
    FJoint& stored = m.joint({4, 0, 0});
    stored.pipeCount_ = 2;
    stored.pressure_ = 1e6;
    stored.volume_ = 3e-6;
    m.network->matrixInflow_ = -0.25;
    m.network->matrixOutflow_ = 0.75;

    struct Case {
        int32_t code;
        double expected;
    } const cases[] = {{10, -2.0}, {11, 0.5}, {66, -0.25}, {67, 0.75}, {68, -2.25}, {69, 1.25}, {32, 3e-6}};
    HistContainer& histories = *m.global.histories();
    for (const Case& c : cases) {
        Hist_base* h = createHistoryOfCode(c.code, &m.global, 0);
        EXPECT_EQ(c.code, h->code());
        EXPECT_TRUE(h->isSummedOverRanks()) << c.code;
        EXPECT_EQ(0.0, h->value()) << c.code; // inactive
        h->setActive(true);
        histories.addHistory(h);
    }
    // The sample computes the totals itself: none were computed before.
    EXPECT_EQ(0.0, m.network->totalInflow_);
    histories.sample(1, false, m.global.runControl(), &m.global);
    ASSERT_EQ(1, histories.numRecords());
    std::vector<double> row(std::size(cases));
    histories.getRecord(0, row.data(), uint32_t(row.size()));
    for (size_t i = 0; i < row.size(); ++i)
        EXPECT_DOUBLE_EQ(cases[i].expected, row[i]) << cases[i].code;

    // Without a fluid network a kind yields 0 and prepares nothing.
    TotalInflowFracHist h(&m.global);
    h.setActive(true);
    m.global.adoptFluidNetwork(static_cast<FluidJoint*>(nullptr));
    EXPECT_FALSE(h.prepareSample());
    EXPECT_EQ(0.0, h.value());
}
