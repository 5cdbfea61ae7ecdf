/*
 * Checks the fluid side of the wells: the proppant tables a container looks up, the boreholes with
 * their nodes and segments, the injection schedules, and the binary state that stores them. Tests
 * set public fields directly, call one operation and compare with values worked out by hand,
 * mostly in SI with table stresses in MPa. Model settings reach the container through a unit
 * conversion. Schedule rows pass through pumpingRowInSI and then initializeInjectionSchedule, in
 * that order. The save tests share one prepared network, written and read by the same archive
 * method under a chosen state version.
 */
#include "fluid/FluidBHContainer.h"
#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/StateVersion.h"
#include "cycle/LatticeParts.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBHSegment.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidTable.h"
#include "fluid/JointConductivityTerms.h"
#include "fluid/PerforationClusters.h"
#include "fluid/WellSchedules.h"
#include "model/MaterialRecords.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

using namespace morvellattice;

namespace {

// Points are pairs of stress in MPa and conductivity, in rising stress order. The lookups take
// stress in Pa, so a point at 10.0 answers a query of 10e6.
FluidBHContainer::ConductivityCurve curve(double concentration, std::vector<std::pair<double, double>> points) {
    FluidBHContainer::ConductivityCurve c;
    c.concentration = concentration;
    c.points = std::move(points);
    return c;
}

} // namespace

// With no model bound, the container reads the stress table. A row holds the permeability first
// and its stress in MPa second, while the query is in Pa.
TEST(ProppantTables, stressTableInterpolatesInMegapascalsAndHoldsItsEnds) {
    Global global(nullptr);
    FluidBHContainer container(1000.0);
    container.conductivityStressTable_ = {{2e-12, 10.0, 0.0}, {1e-12, 30.0, 0.0}};
    struct Case {
        double stressPa, permeability;
    };
    // 20 MPa lies halfway between the rows at 10 and 30, so the result is the mean of 2e-12 and
    // 1e-12. 5 and 40 MPa lie outside the table and take the nearest end row instead of
    // extrapolating.
    const Case cases[] = {{5e6, 2e-12}, {10e6, 2e-12}, {20e6, 1.5e-12}, {30e6, 1e-12}, {40e6, 1e-12}};
    for (const Case& c : cases)
        EXPECT_NEAR(c.permeability, container.proppantPermeability(0.3, c.stressPa), 1e-24) << c.stressPa;

    // The remaining row holds 2e-12, yet the lookup gives 0: a single row is not taken as a
    // constant permeability.
    container.conductivityStressTable_.resize(1);
    EXPECT_EQ(0.0, container.proppantPermeability(0.3, 20e6)) << "one row is no table";
}

// Method 1 selects the concentration curves. The container learns the method from the bound model,
// so bindModel has to come before the lookups.
TEST(ProppantTables, curvesInterpolateAcrossConcentrationWithoutGoingNegative) {
    Global global(nullptr);
    global.proppant().permeabilityMethod = 1;
    FluidBHContainer container(1000.0);
    container.bindModel(&global);
    EXPECT_EQ(0.0, container.proppantPermeability(5.0, 10e6)) << "no curves";
    // At 10 MPa the two curves give 4 and 8.
    container.conductivityCurves_ = {curve(5.0, {{0.0, 4.0}, {20.0, 4.0}}), curve(10.0, {{0.0, 16.0}, {20.0, 0.0}})};
    struct Case {
        double concentration, expected;
    };
    // 7.5 is midway between the curves at 5 and 10, giving (4 + 8) / 2 = 6. Below the lowest curve
    // the value falls in proportion to concentration, so 2.5 gives half of 4. Above the highest
    // curve it is held, so 12 still gives 8.
    const Case cases[] = {{7.5, 6.0}, {2.5, 4.0 * 2.5 / 5.0}, {5.0, 4.0}, {10.0, 8.0}, {12.0, 8.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.expected, container.proppantPermeability(c.concentration, 10e6)) << c.concentration;
    // At 20 MPa the upper curve reaches 0 while the lower stays at 4: between them the value never drops below 0.
    container.conductivityCurves_[0].points = {{0.0, -4.0}, {20.0, -4.0}};
    // The lower curve now gives -4 and the upper one 0 at 20 MPa. Halfway between them the plain
    // interpolation is -2, which the lookup returns as 0.
    EXPECT_EQ(0.0, container.curveTableLookup(7.5, 20e6));

    // One curve: lookups at, between, beyond its points; a zero-width step takes the upper value.
    const auto c = curve(1.0, {{10.0, 1.0}, {20.0, 3.0}, {20.0, 7.0}});
    // Below the first point the curve holds its first value. 15 MPa is halfway from 1 to 3, and
    // past the doubled stress of 20 the last value, 7, holds.
    EXPECT_EQ(1.0, c.lookup(5e6));
    EXPECT_DOUBLE_EQ(2.0, c.lookup(15e6));
    EXPECT_EQ(7.0, c.lookup(25e6));
    // A lone point spans no interval, so the lookup gives 0 here and not the point's own value.
    EXPECT_EQ(0.0, curve(1.0, {{10.0, 1.0}}).lookup(15e6));
}

// Follows the proppant data from the container through the model to a joint's conductivity, first
// without a container and then with one.
TEST(ProppantProperties, fluidJointsAndTheModelReadTheContainersProppant) {
    Global global(nullptr);
    FJoint joint(1);
    joint.setAperture(0.004);
    joint.proppantConcentration() = 0.5;
    EXPECT_EQ(0.0, joint.computeConductivity(0.0, JointConductivityTerms::of(&global)))
        << "no container, no conductivity";
    // Before a container is adopted the model answers with a fallback of 1500. Afterwards the same
    // call returns the container's particle density, so it describes the proppant and not the
    // liquid.
    EXPECT_EQ(1500.0, global.fluidDensity(false));

    auto* container = new FluidBHContainer(1000.0);
    // The model takes over the pointer and the test does not delete it. Fields set through the
    // pointer afterwards are still seen by the model.
    global.adoptBoreholeNetwork(container);
    container->particleDensity_ = 2000.0;
    container->confinedModulus_ = 3e9;
    // Both rows carry the same permeability, so closure stress has no influence and the expected
    // values depend on the width alone. The single flat curve below does the same for method 1.
    container->conductivityStressTable_ = {{2e-12, 0.0, 0.0}, {2e-12, 30.0, 0.0}};
    container->conductivityCurves_ = {curve(4.0, {{0.0, 1e-14}, {30.0, 1e-14}})};
    // The flag asks for field units: 2000 kg/m3 times 0.062427961 is about 124.86 lb/ft3.
    EXPECT_DOUBLE_EQ(2000.0 * 0.062427961, global.fluidDensity(true));
    EXPECT_EQ(3e9, global.packedProppantModulus());

    // Stress table: width x permeability; curves: conductivity of the areal
    // mass w c rho_p = 4 kg/m2; a smaller given aperture counts only when
    // apertures may change.
    struct Case {
        int32_t method;
        bool allowChange;
        double given, expected;
    };
    // The joint is 0.004 m wide with concentration 0.5 and particle density 2000, so its areal
    // mass is 0.004 x 0.5 x 2000 = 4 kg/m2, exactly on the curve. A given aperture of 0.002 halves
    // the mass, and with it the conductivity, but has no effect while aperture change is off.
    const Case cases[] = {
        {0, false, 0.002, 0.004 * 2e-12},
        {0, true, 0.002, 0.002 * 2e-12},
        {1, false, 0.0, 1e-14},
        {1, true, 0.002, 1e-14 * 0.5}, // 2 kg/m2 below the only curve: in proportion
    };
    for (const Case& c : cases) {
        // Method and flag are set before the conductivity terms are taken from the model, and the
        // terms are taken anew for each case.
        global.proppant().permeabilityMethod = c.method;
        global.fluid().allowApertureChange = c.allowChange;
        EXPECT_NEAR(c.expected, joint.computeConductivity(c.given, JointConductivityTerms::of(&global)), 1e-27)
            << c.method << " " << c.allowChange;
    }
}

// The same settings are entered once in metric and once in field units, and the container must end
// up in SI either way. Table stresses are the exception: they stay in MPa.
TEST(ProppantProperties, modelSettingsArriveInSIFromEitherUnitSystem) {
    struct Case {
        bool field;
        double density, modulus, diameter, permeability, stress, concentration, conductivity;
    };
    // One millidarcy in m2.
    const double md = 9.869233e-16;
    // The metric row is not passed through untouched: a modulus of 200 MPa becomes 2e8 Pa and a
    // diameter of 1 mm becomes 0.001 m. In the field row, stress goes from psi to MPa, areal
    // concentration from lb/ft2 to kg/m2, and conductivity from md ft to m3, hence the extra
    // 0.3048.
    const Case cases[] = {
        {false, 2650.0, 2e8, 0.001, 5e-12, 10.0, 5.0, 2e-13},
        {true, 165.0 * 16.0184633, 29000.0 * 6894.757, 0.0254, 5e-12 * md, 10.0 * 0.00689475, 5.0 * 4.882427636383049,
         2e-13 * md * 0.3048},
    };
    for (const Case& c : cases) {
        ModelData model;
        model.useFieldUnits = c.field;
        ProppantSettings& p = model.proppant;
        p.particleDensity = c.field ? 165.0 : 2650.0;
        p.packConfinedModulus = c.field ? 29000.0 : 200.0;
        p.particleDiameter = 1.0; // mm or in
        p.screenOutRatio = 1.5;
        p.slurryViscosityEffect = ProppantSettings::Keck;
        p.conductivityVsStress = {DVect3(5e-12, 10.0, 0.0), DVect3(1e-12, 30.0, 0.0)};
        p.settlingVelocityVsConcentration = {DVect3(0.1, 0.2, 0.0)};
        p.conductivityTableName = "T";
        ConductivityCurve high, low;
        high.concentration = 10.0;
        high.stressConductivity = {{10.0, 1e-13}};
        low.concentration = 5.0;
        low.stressConductivity = {{10.0, 2e-13}};
        // The higher concentration is listed first on purpose, so that the check on the first
        // stored curve proves the container sorts them. Interpolation between neighbouring curves
        // relies on that order.
        model.conductivityCurves["T"] = {high, low};

        FluidBHContainer container(1000.0);
        // The gradient is the fluid density given to the constructor times gravity: 1000 x 9.8 =
        // 9800 Pa/m.
        EXPECT_DOUBLE_EQ(9800.0, container.fluidPressureGradient_) << "9.8, not the model's gravity";
        container.setProppantProperties(model);
        EXPECT_DOUBLE_EQ(c.density, container.particleDensity_) << c.field;
        EXPECT_DOUBLE_EQ(c.modulus, container.confinedModulus_) << c.field;
        EXPECT_DOUBLE_EQ(c.diameter, container.particleDiameter_) << c.field;
        EXPECT_EQ(1.5, container.screenOutRatio_);
        EXPECT_EQ(ProppantSettings::Keck, container.slurryViscosityEffect_);
        ASSERT_EQ(2u, container.conductivityStressTable_.size());
        EXPECT_DOUBLE_EQ(c.permeability, container.conductivityStressTable_[0].value) << c.field;
        EXPECT_DOUBLE_EQ(c.stress, container.conductivityStressTable_[0].key) << c.field;
        ASSERT_EQ(1u, container.settlingVelocityTable_.size());
        EXPECT_EQ(0.1, container.settlingVelocityTable_[0].value) << "settling rows are never converted";
        ASSERT_EQ(2u, container.conductivityCurves_.size());
        EXPECT_DOUBLE_EQ(c.concentration, container.conductivityCurves_[0].concentration) << "sorted";
        EXPECT_DOUBLE_EQ(c.stress, container.conductivityCurves_[0].points[0].first) << c.field;
        EXPECT_DOUBLE_EQ(c.conductivity, container.conductivityCurves_[0].points[0].second) << c.field;

        // Curves of table T are loaded at this point, and a name the model does not know empties
        // them instead of keeping the former selection.
        container.selectConductivityTable("unknown", model);
        EXPECT_TRUE(container.conductivityCurves_.empty());
        model.proppant.conductivityTableName.clear();
        // T still exists among the model's curves, but the blank name in the settings takes
        // precedence over the name passed in.
        container.selectConductivityTable("T", model);
        EXPECT_TRUE(container.conductivityCurves_.empty()) << "the model's own name switches the curves off";
    }
}

TEST(FluidBHContainerBoreholes, frictionCoefficientFollowsTheFluidLaw) {
    FluidRecord water;
    water.viscosity = 0.001;
    // A radius of zero gives 0 instead of a division by zero.
    EXPECT_EQ(0.0, FluidBHContainer::frictionCoefficient(water, 0.0));
    // Newtonian laminar pipe flow, 8 mu / (pi r^4): with r = 0.1 the fourth power is 1e-4 and the
    // coefficient about 25.5.
    EXPECT_NEAR(8.0 * 0.001 / 3.14159265 / 1e-4, FluidBHContainer::frictionCoefficient(water, 0.1), 1e-12);
    FluidRecord gel;
    gel.behaviorIndex = 0.5;
    gel.consistencyIndex = 2.0;
    // Power-law pipe flow, 2 K / r x ((3n + 1) / (pi n r^3))^n. With n = 0.5 the bracket's
    // numerator is 2.5, and r^3 is 1e-3.
    const double expected = 2.0 * 2.0 * std::pow(2.5 / (3.14159265 * 0.5 * 1e-3), 0.5) / 0.1;
    EXPECT_NEAR(expected, FluidBHContainer::frictionCoefficient(gel, 0.1), 1e-9 * expected);

    FluidBHContainer container(1000.0);
    // Both accessors check their index, so an empty container raises out_of_range for 0 as well as
    // for a negative number.
    EXPECT_THROW(container.borehole(0), std::out_of_range);
    EXPECT_THROW(container.getBorehole(-1), std::out_of_range);
}

// Builds a head and two cluster nodes, 4 m down and then 3 m sideways. The nodes are linked in
// creation order, and segments must be created after the nodes they join.
TEST(FluidBHContainerBoreholes, nodesAndSegmentsChainDownTheWell) {
    FluidBorehole well(nullptr, 2.0, 0.1, false, "W1");
    ModelData model;
    model.overrideMinStressReference = 3.0; // MPa
    FluidBHNode* head = well.createNode({0, 0, 0}, true, QString(), 5e6, 0.0, nullptr, nullptr, &model);
    auto* cluster = reinterpret_cast<Clust*>(&model); // compared by address only
    // The empty entry between the two commas is dropped, so the node belongs to two stages and not
    // three.
    FluidBHNode* a = well.createNode({0, 0, -4}, false, "S1,,S2", 0.0, 0.0, nullptr, cluster, &model);
    FluidBHNode* b = well.createNode({3, 0, -4}, false, "S2", 0.0, 0.0, nullptr, cluster, &model);

    EXPECT_FALSE(head->rateControlled_);
    EXPECT_DOUBLE_EQ(2e6, head->pressureBoundary_) << "minus the reference stress";
    EXPECT_EQ(QStringList{FluidBHNode::headStageName}, head->stageNames_);
    EXPECT_EQ((QStringList{"S1", "S2"}), a->stageNames_);
    EXPECT_TRUE(a->rateControlled_);
    // The head is not counted as active, although it takes the first id.
    EXPECT_EQ(2, well.activeNodeCount_);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), (std::vector<int32_t>{head->id_, a->id_, b->id_}));
    EXPECT_EQ(a, head->getNext());
    EXPECT_EQ(nullptr, b->getNext());

    // Joining a node to itself yields null and leaves the counters alone, which is why the second
    // real segment below still has id 2.
    EXPECT_EQ(nullptr, well.createSegment(a, a)) << "no segment of zero length";
    FluidBHSegment* s1 = well.createSegment(head, a);
    FluidBHSegment* s2 = well.createSegment(a, b);
    ASSERT_TRUE(s1 && s2);
    EXPECT_EQ(2, well.segmentCount_);
    EXPECT_EQ(s1, well.getFirstSegment());
    EXPECT_EQ(s2, s1->getNext());
    EXPECT_EQ(2, s2->id_);
    // The drop is the z of the first node minus that of the second, 0 - (-4) = 4, so going down is
    // positive. The horizontal segment has none.
    EXPECT_EQ(4.0, s1->elevationDrop_);
    EXPECT_EQ(0.0, s2->elevationDrop_);
    // Resistance is the borehole's coefficient times the segment length: 2 x 3 = 6.
    EXPECT_DOUBLE_EQ(6.0, s2->resistance_);
    const double pi = 3.14159265358979323846;
    // Each segment gives half its volume to either end node. The middle node adjoins 4 m and 3 m
    // of well and so holds 3.5 m of it, about 0.11 m3; the last node gets half of 3 m.
    EXPECT_DOUBLE_EQ(pi * 0.01 * (4.0 + 3.0) * 0.5, a->volume_);
    EXPECT_DOUBLE_EQ(pi * 0.01 * 3.0 * 0.5, b->volume_);

    const FluidBHNode at(1, {1, 2, 3}, nullptr);
    const DVect3 feet = at.getPosition(true);
    EXPECT_DOUBLE_EQ(3.280839895013123, feet.x());
    EXPECT_DOUBLE_EQ(6.561679790026246, feet.y());
    EXPECT_DOUBLE_EQ(9.842519685039369, feet.z());

    // Field units: the reference stress is read in psi; the readers show psi and bbl/min.
    model.useFieldUnits = true;
    FluidBHNode* fieldHead = well.createNode({0, 0, 0}, true, QString(), 5e6, 0.0, nullptr, nullptr, &model);
    EXPECT_DOUBLE_EQ(5e6 - 3.0 * 6894.757, fieldHead->pressureBoundary_);
    FluidBHNode shown(2, {0, 0, 0}, nullptr);
    // The fields stay in SI. 6894.757 Pa is 1 psi and 0.0026497882 m3/s is 1 bbl/min, and the
    // readers convert only when the flag asks for field units.
    shown.clusterPressure_ = 6894.757;
    shown.clusterRate_ = 0.0026497882;
    EXPECT_EQ(6894.757, shown.getPressure(false));
    EXPECT_NEAR(1.0, shown.getPressure(true), 1e-9);
    EXPECT_EQ(0.0026497882, shown.getFlowRate(false));
    EXPECT_NEAR(1.0, shown.getFlowRate(true), 1e-7); // the two factors agree to 8 digits
}

// A node is in the current stage when one of its stage names equals the name in the head's current
// row. The row is chosen by the head's scheduleIndex_, which the caller must keep up to date.
TEST(FluidBHContainerBoreholes, stageMembershipFollowsTheHeadsCurrentRow) {
    FluidBorehole well(nullptr, 0.0, 0.1, false);
    std::vector<InjectionRate> rows(2);
    rows[0] = {};
    rows[0].startTime = 10.0;
    rows[0].finishTime = 20.0;
    rows[0].stageName = "A";
    rows[1].startTime = 20.0;
    rows[1].finishTime = 30.0;
    rows[1].stageName = "B";
    FluidBHNode* head = well.createNode({0, 0, 0}, false, QString(), 0, 0, &rows, nullptr, nullptr);
    FluidBHNode* a = well.createNode({0, 0, -1}, false, "A", 0, 0, nullptr, nullptr, nullptr);
    FluidBHNode* ab = well.createNode({0, 0, -2}, false, "a,B", 0, 0, nullptr, nullptr, nullptr);

    struct Case {
        int index;
        double time;
        bool head, a, ab;
    };
    // At time 5 with index 0 no node takes part, because pumping has not begun. With index 1 the
    // second node counts even at time 10, before that row's own start of 20: the index decides,
    // not the row's times. Index 2 lies past the last row, so no node takes part.
    const Case cases[] = {
        {0, 15.0, false, true, false}, {0, 5.0, false, false, false},  {1, 25.0, false, false, true},
        {1, 10.0, false, false, true}, {2, 25.0, false, false, false},
    };
    for (const Case& c : cases) {
        head->scheduleIndex_ = c.index;
        EXPECT_EQ(c.head, head->isInCurrentStage(*head, c.time)) << c.index << " " << c.time;
        EXPECT_EQ(c.a, a->isInCurrentStage(*head, c.time)) << c.index << " " << c.time;
        EXPECT_EQ(c.ab, ab->isInCurrentStage(*head, c.time)) << "case-sensitive names " << c.index;
    }
    head->schedule_.reset();
    EXPECT_TRUE(head->isInCurrentStage(*head, 0.0)) << "without schedule every node counts, the head too";
    EXPECT_TRUE(a->isInCurrentStage(*head, 0.0));

    well.setHeadRate(0.2);
    EXPECT_EQ(0.2, head->flowRate_);
    head->schedule_ = std::make_unique<std::vector<InjectionRate>>(rows);
    // The rate is still 0.2 from the call above, so the 0 expected next shows that the call clears
    // the rate of a scheduled head and does not merely skip it.
    well.setHeadRate(0.2);
    EXPECT_EQ(0.0, head->flowRate_) << "a scheduled head keeps its rate from the schedule";
}

// Two steps are chained: the first converts units, the second divides proppant mass per volume by
// the particle density and fills gaps between rows.
TEST(InjectionSchedule, rowsArriveInSIWithTheirGapsClosed) {
    struct Row {
        double t0, t1, r0, r1, c0, c1;
    };
    struct Case {
        bool field;
        std::vector<Row> given;
        std::vector<Row> expected;
    };
    const double d = 2650.0;
    // In field units 10 min becomes 600 s, 60 bbl/min about 0.159 m3/s, and 1 lb/gal is 119.826427
    // kg/m3, a volume ratio of about 0.045. In the second case 265 / 2650 gives 0.1. The gap from
    // 10 to 20 gets a row of zero rate, while the overlap of 25 with 30 is left as given.
    const Case cases[] = {
        {true,
         {{0, 10, 60, 60, 1, 2}},
         {{0, 600, 60 * 0.0026497882, 60 * 0.0026497882, 119.826427 / d, 239.652854 / d}}},
        {false,
         {{0, 10, 0.1, 0.1, 0, 0}, {20, 30, 0.2, 0.2, 265, 530}, {25, 40, 0.3, 0.3, 0, 0}},
         {{0, 10, 0.1, 0.1, 0, 0}, {10, 20, 0, 0, 0, 0}, {20, 30, 0.2, 0.2, 0.1, 0.2}, {25, 40, 0.3, 0.3, 0, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<InjectionRate> rows;
        for (const Row& r : c.given) {
            InjectionRate row;
            row.startTime = r.t0;
            row.finishTime = r.t1;
            row.initialValue = r.r0;
            row.finalValue = r.r1;
            row.initialProppantConcentration = r.c0;
            row.finalProppantConcentration = r.c1;
            row.stageName = "S";
            rows.push_back(ModelInSI::pumpingRowInSI(row, c.field));
        }
        FluidBHNode head(1, {}, nullptr);
        head.initializeInjectionSchedule(rows, d);
        ASSERT_EQ(c.expected.size(), head.schedule_->size()) << c.field;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const InjectionRate& got = (*head.schedule_)[i];
            const Row& e = c.expected[i];
            EXPECT_DOUBLE_EQ(e.t0, got.startTime) << i;
            EXPECT_DOUBLE_EQ(e.t1, got.finishTime) << i;
            EXPECT_DOUBLE_EQ(e.r0, got.initialValue) << i;
            EXPECT_DOUBLE_EQ(e.r1, got.finalValue) << i;
            EXPECT_DOUBLE_EQ(e.c0, got.initialProppantConcentration) << i;
            EXPECT_DOUBLE_EQ(e.c1, got.finalProppantConcentration) << i;
            // The inserted row carries no stage name, so it cannot match the stage of a node, but
            // it is still a rate row like the others.
            const bool filler = !c.field && i == 1;
            EXPECT_EQ(filler ? QString() : QString("S"), got.stageName) << i;
            EXPECT_EQ(InjectionRate::Rate, got.boundaryConditionType);
        }
    }

    FluidBHNode head(1, {}, nullptr);
    // A density of 0 cannot turn mass into volume and raises an exception. The schedule object
    // already exists by then, so whoever catches it finds an empty list and not a null pointer.
    EXPECT_THROW(head.initializeInjectionSchedule(std::vector<InjectionRate>(1), 0.0), Exception);
    ASSERT_NE(nullptr, head.schedule_);
    EXPECT_TRUE(head.schedule_->empty()) << "the head keeps an empty schedule";
}

// The first head starts with a constant rate and no list, the second with a fixed pressure.
// Rebuilding gives a list to the first because its well has rows, and leaves the second alone.
TEST(InjectionSchedule, rebuildGivesAHeadWithoutListOneWhenTheWellHasRows) {
    FluidBHContainer container(1000.0);
    FluidBorehole& constant = *container.createBorehole(0.1, false, QString(), 0);
    constant.createNode({}, false, QString(), 0.0, 0.05, nullptr, nullptr, nullptr);
    FluidBorehole& pressure = *container.createBorehole(0.1, false, QString(), 1);
    pressure.createNode({}, true, QString(), 1e6, 0.0, nullptr, nullptr, nullptr);

    ModelData model;
    model.boreholes.resize(2);
    model.boreholes[0].injectionRates.resize(2);
    // The first row keeps its default times and ends before 5, so a filler is needed between the
    // two rows.
    model.boreholes[0].injectionRates[1].startTime = 5.0;
    container.rebuildInjectionSchedule(0, WellSchedules::fromModel(model));
    ASSERT_NE(nullptr, constant.headNode()->schedule_);
    EXPECT_EQ(3u, constant.headNode()->schedule_->size()) << "rows and one filler";
    container.rebuildInjectionSchedule(1, WellSchedules::fromModel(model));
    EXPECT_EQ(nullptr, pressure.headNode()->schedule_) << "no rows: the pressure head stays as it was";

    // The index counts wells of the model. With two wells, both 2 and -1 are refused.
    EXPECT_THROW(container.rebuildInjectionSchedule(2, WellSchedules::fromModel(model)), Exception);
    EXPECT_THROW(container.rebuildInjectionSchedule(-1, WellSchedules::fromModel(model)), Exception);
}

// Once a well is skipped at set-up (no radius), borehole i is no longer
// well i: each borehole pumps the rows of the well it was built from, also
// after a restore, which sets the pairing again from the description.
TEST(InjectionSchedule, rebuildPairsEachBoreholeWithTheWellItWasBuiltFrom) {
    ModelData model;
    model.boreholes.resize(3);
    model.boreholes[0].radius = 0.0; // no flow borehole
    // Different row counts make a wrong pairing visible: the boreholes built from wells 1 and 2
    // start with 2 and 3 rows.
    for (size_t w = 0; w < 3; ++w)
        model.boreholes[w].injectionRates.resize(w + 1); // well w pumps w + 1 rows, no gaps between
    ASSERT_FALSE(FluidBHContainer::buildsFlowBorehole(model.boreholes[0]));
    ASSERT_TRUE(FluidBHContainer::buildsFlowBorehole(model.boreholes[1]));

    for (bool restored : {false, true}) {
        SCOPED_TRACE(restored ? "restored" : "set up");
        FluidBHContainer container(1000.0);
        for (int32_t w : {1, 2}) {
            // A restored borehole starts with -1, meaning no well yet, until assignWellIndices
            // pairs it. Borehole 0 then belongs to well 1 and borehole 1 to well 2.
            FluidBorehole& b = *container.createBorehole(0.1, false, QString(), restored ? -1 : w);
            b.createNode({}, false, QString(), 0.0, 0.0, &model.boreholes[size_t(w)].injectionRates, nullptr, nullptr);
        }
        if (restored) container.assignWellIndices(model);
        // Both wells' lists are changed, but only well 2 is rebuilt below. Borehole 0 must
        // therefore keep its 2 rows, which also shows that a head holds its own copy of the rows.
        model.boreholes[1].injectionRates.resize(4);
        model.boreholes[2].injectionRates.resize(5);
        container.rebuildInjectionSchedule(2, WellSchedules::fromModel(model));
        container.rebuildInjectionSchedule(0, WellSchedules::fromModel(model)); // skipped at set-up: nothing to rebuild
        EXPECT_EQ(2u, container.borehole(0).headNode()->schedule_->size()) << "well 1 as built";
        EXPECT_EQ(5u, container.borehole(1).headNode()->schedule_->size()) << "well 2's five rows";
        // The row counts are put back because the next pass builds its boreholes from the same
        // model. Left at 4, well 1 would fail the check for 2 rows.
        model.boreholes[1].injectionRates.resize(2);
        model.boreholes[2].injectionRates.resize(3);
    }
}

namespace {

// A lattice with two clusters, and a container of two boreholes whose nodes
// carry every kind of value the state file holds.
struct SavedNetwork {
    // Fills the fields with distinct, mostly non-default values, so that a field skipped or
    // swapped on restore shows up in the comparison.
    SavedNetwork() {
        global.adoptLattice(lattice);
        // The clusters get ids 40 and 41. The state file refers to a cluster by its id, so these
        // must differ for a node to find its own again.
        for (int i = 0; i < 2; ++i)
            clusters[i] = lattice->perforationClusters().addCluster(nullptr, DVect3(i, 0, 0), 1.0, 40 + i, false, 0, 0,
                                                                    0, 0, 0, 0, DVect3(), DVect3(), QString());
        container.particleDensity_ = 2650.0;
        container.confinedModulus_ = 3e9;
        container.particleDiameter_ = 1e-3;
        container.screenOutRatio_ = 1.5;
        container.slurryViscosityEffect_ = 2;
        container.conductivityStressTable_ = {{2e-12, 10.0, 0.0}, {1e-12, 30.0, 0.0}};
        container.settlingVelocityTable_ = {{0.1, 0.2, 0.0}};
        container.conductivityCurves_ = {curve(5.0, {{1.0, 2.0}, {3.0, 4.0}})};

        std::vector<InjectionRate> rows(1);
        rows[0].finishTime = 60.0;
        rows[0].initialValue = 0.1;
        rows[0].fluidType = "Water";
        rows[0].stageName = "S1";
        // A kind other than the default, so a version that does not store it can be told apart: it
        // comes back as Rate.
        rows[0].boundaryConditionType = InjectionRate::Pressure;
        FluidBorehole& w = *container.createBorehole(0.1, true);
        // Must be set before the segments are created, as their resistance is computed from it: 7
        // x 5 m = 35 for the first one.
        w.resistanceCoefficient_ = 7.0;
        FluidBHNode* head = w.createNode({0, 0, 0}, false, QString(), 0, 0, &rows, nullptr, nullptr);
        FluidBHNode* a = w.createNode({0, 0, -5}, false, "S1,S2", 2e6, 0, nullptr, clusters[0], nullptr);
        FluidBHNode* b = w.createNode({0, 0, -9}, false, "S2", 0, 0, nullptr, clusters[1], nullptr);
        w.createSegment(head, a);
        w.createSegment(a, b);
        head->flowRate_ = 0.1;
        head->scheduleIndex_ = 1;
        a->clusterPressure_ = 3e6;
        a->clusterRate_ = 0.04;
        a->proppantConcentration_ = 0.02;
        a->proppantIncrement_ = 0.001;
        a->reserved1_ = 1.0;
        a->reserved2_ = 2.0;
        a->fluidFraction_ = 0.25;
        a->fluidFractionIncrement_ = 0.125;
        w.stageName_ = "S1";
        container.createBorehole(0.2, false)->createNode({1, 1, 1}, true, QString(), 1e6, 0, nullptr, nullptr, nullptr);
    }

    // The scope sets the state version for as long as it lives, and the archive method follows it.
    // The first flag of the archive selects writing; restore passes false there to read through
    // the same method.
    std::string save(int32_t minor) {
        StateVersion::Scope version(minor);
        std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
        Archive ar(&ss, true, true, false);
        container.archive(ar, lattice->clusters());
        return ss.str();
    }

    void restore(const std::string& bytes, int32_t minor, FluidBHContainer& into) {
        StateVersion::Scope version(minor);
        std::stringstream ss(bytes, std::ios::in | std::ios::out | std::ios::binary);
        Archive ar(&ss, false, true, false);
        into.archive(ar, lattice->clusters());
        // No bytes may be left over. This catches a reader that skips a field the writer stored,
        // even where no value comparison would notice.
        EXPECT_EQ(0, ar.bytesRemaining()) << "minor " << minor;
    }

    Global global{nullptr};
    // Created as a raw pointer and handed to the model in the constructor body, which then owns
    // it.
    Lattice* lattice = newLattice(nullptr);
    Clust* clusters[2] = {nullptr, nullptr};
    // Declared last, so it is destroyed first, while the clusters its nodes point to still exist.
    FluidBHContainer container{1000.0};
};

} // namespace

TEST(FluidBHContainerSaveState, restoreReproducesTheNetworkAndSavesIdentically) {
    SavedNetwork net;
    const std::string bytes = net.save(StateVersion::current);
    // Starts with a fluid density of 0, so the gradient of 9800 checked below can only have come
    // from the saved bytes.
    FluidBHContainer back(0.0);
    net.restore(bytes, StateVersion::current, back);
    EXPECT_EQ(bytes, net.save(StateVersion::current)) << "the original saves alike twice";

    EXPECT_EQ(9800.0, back.fluidPressureGradient_);
    EXPECT_EQ(2650.0, back.particleDensity_);
    EXPECT_EQ(3e9, back.confinedModulus_);
    EXPECT_EQ(1e-3, back.particleDiameter_);
    EXPECT_EQ(1.5, back.screenOutRatio_);
    EXPECT_EQ(2, back.slurryViscosityEffect_);
    ASSERT_EQ(2u, back.conductivityStressTable_.size());
    EXPECT_EQ(30.0, back.conductivityStressTable_[1].key);
    EXPECT_EQ(0.2, back.settlingVelocityTable_.at(0).key);
    ASSERT_EQ(1u, back.conductivityCurves_.size());
    EXPECT_EQ(4.0, back.conductivityCurves_[0].points.at(1).second);

    ASSERT_EQ(2, back.getNumberBoreholes());
    const FluidBorehole& w = back.borehole(0);
    const FluidBorehole& original = net.container.borehole(0);
    EXPECT_EQ(2, w.segmentCount_);
    EXPECT_EQ(2, w.activeNodeCount_);
    EXPECT_EQ(7.0, w.resistanceCoefficient_);
    EXPECT_EQ(0.1, w.radius_);
    EXPECT_TRUE(w.applyProppantIntoClusters_);
    EXPECT_EQ("S1", w.stageName_);
    ASSERT_EQ(3, w.nodeCount());
    // The pressure drops are not compared with the original: after a restore there is one per
    // node, all zero.
    EXPECT_EQ(std::vector<double>(3, 0.0), w.pressureDrops_);
    for (int i = 0; i < 3; ++i) {
        const FluidBHNode& n = w.node(i);
        const FluidBHNode& o = original.node(i);
        EXPECT_EQ(o.id_, n.id_);
        EXPECT_EQ(o.position_, n.position_);
        EXPECT_EQ(o.rateControlled_, n.rateControlled_);
        EXPECT_EQ(o.pressureBoundary_, n.pressureBoundary_);
        EXPECT_EQ(o.flowRate_, n.flowRate_);
        EXPECT_EQ(o.clusterPressure_, n.clusterPressure_);
        EXPECT_EQ(o.clusterRate_, n.clusterRate_);
        EXPECT_EQ(o.proppantConcentration_, n.proppantConcentration_);
        EXPECT_EQ(o.proppantIncrement_, n.proppantIncrement_);
        EXPECT_EQ(o.volume_, n.volume_);
        EXPECT_EQ(o.reserved2_, n.reserved2_);
        EXPECT_EQ(o.scheduleIndex_, n.scheduleIndex_);
        EXPECT_EQ(o.fluidFraction_, n.fluidFraction_);
        EXPECT_EQ(o.fluidFractionIncrement_, n.fluidFractionIncrement_);
        EXPECT_EQ(o.stageNames_, n.stageNames_);
        EXPECT_EQ(o.cluster_, n.cluster_) << "clusters found again by id";
        // The links between nodes are pointers and have to be set again on restore. They must lead
        // to the restored nodes, with null at the end of the chain.
        EXPECT_EQ(i < 2 ? &w.node(i + 1) : nullptr, n.next_);
    }
    ASSERT_NE(nullptr, w.node(0).schedule_);
    const InjectionRate& row = w.node(0).schedule_->at(0);
    EXPECT_EQ(60.0, row.finishTime);
    EXPECT_EQ("Water", row.fluidType);
    EXPECT_EQ(InjectionRate::Pressure, row.boundaryConditionType);
    // A node saved without a schedule comes back with a null pointer, not an empty list. The stage
    // test treats a head without a list differently, so this distinction matters.
    EXPECT_EQ(nullptr, w.node(1).schedule_);

    const FluidBHSegment* s = w.firstSegment();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(&w.node(0), s->node1_);
    EXPECT_EQ(&w.node(1), s->node2_);
    EXPECT_EQ(5.0, s->elevationDrop_);
    EXPECT_DOUBLE_EQ(35.0, s->resistance_);
    EXPECT_GT(s->length_, 0.0);
    EXPECT_EQ(original.firstSegment()->length_, s->length_);
    EXPECT_EQ(&w.node(2), s->next_->node2_);
    EXPECT_FALSE(back.borehole(1).node(0).rateControlled_);
}

// Saves the same network under older versions, checks how many bytes shorter each file is, and
// reads it back under the version it was written with. Fields the file lacks must come back with
// their defaults.
TEST(FluidBHContainerSaveState, olderMinorsLeaveOutTheirLaterFields) {
    SavedNetwork net;
    const size_t current = net.save(StateVersion::current).size();
    // Minor 36: no second-fluid share per node (4 nodes, 16 bytes each) and
    // no length per segment (2, 8 bytes each). Minor 22: also no proppant
    // byte per borehole (2). Minor 21: also no boundary-condition kind per
    // row (1 row). Minor 8: no trailing byte.
    struct Case {
        int32_t minor;
        size_t fewer;
    };
    // Three nodes in the first borehole and one in the second, 16 bytes each, plus two segments of
    // 8 bytes: 64 + 16 = 80.
    constexpr size_t runState = 4 * 16 + 2 * 8;
    // Versions on both sides of a change are included: 23 still stores the proppant byte and 22
    // does not, 22 still stores the row kind and 21 does not. The differences add up to 80, 80,
    // 82, 86 and 87 bytes.
    const Case cases[] = {
        {36, runState}, {23, runState}, {22, runState + 2}, {21, runState + 2 + 4}, {8, runState + 2 + 4 + 1}};
    for (const Case& c : cases) {
        const std::string bytes = net.save(c.minor);
        EXPECT_EQ(current - c.fewer, bytes.size()) << c.minor;
        FluidBHContainer back(0.0);
        net.restore(bytes, c.minor, back);
        EXPECT_EQ(c.minor >= 23, back.borehole(0).applyProppantIntoClusters_) << c.minor;
        EXPECT_EQ(c.minor >= 22 ? InjectionRate::Pressure : InjectionRate::Rate,
                  back.borehole(0).node(0).schedule_->at(0).boundaryConditionType)
            << c.minor;
        // The node was saved with a share of 0.25, but none of these versions stores it, so it
        // reads back as 0.
        EXPECT_EQ(0.0, back.borehole(0).node(1).fluidFraction_) << c.minor;
    }
}

TEST(FluidBHContainerSaveState, unknownClustersAndTruncatedSectionsAreHandled) {
    SavedNetwork net;
    const std::string bytes = net.save(StateVersion::current);
    // Changed after saving, so the bytes still name id 41, which no cluster has any more. The node
    // must come back with a null cluster and the reader must still consume the rest of the
    // section.
    net.clusters[1]->id_ = 99; // the second node's cluster is gone
    FluidBHContainer back(0.0);
    net.restore(bytes, StateVersion::current, back);
    EXPECT_EQ(net.clusters[0], back.borehole(0).node(1).cluster_);
    EXPECT_EQ(nullptr, back.borehole(0).node(2).cluster_) << "its fluid-joint lists are skipped";
    EXPECT_EQ("S2", back.borehole(0).node(2).stageNamesText());

    // Cuts the data near the start, in the middle and one byte before the end. Each must raise an
    // exception; even the loss of the single trailing byte may not pass as a complete section.
    for (size_t cut : {size_t(10), bytes.size() / 2, bytes.size() - 1}) {
        StateVersion::Scope version(StateVersion::current);
        std::stringstream ss(bytes.substr(0, cut), std::ios::in | std::ios::out | std::ios::binary);
        Archive ar(&ss, false, true, false);
        FluidBHContainer partial(0.0);
        EXPECT_THROW(partial.archive(ar, net.lattice->clusters()), Exception) << cut;
    }
}
