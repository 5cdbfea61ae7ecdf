// One tester for the contact, joint-spring and flat-joint laws: each case
// file under cases/ holds one behaviour, a row per case with the law, its
// inputs and the expected outputs, checked within abs + rel |expected|.

#include "../core/CaseFile.h"
#include "../core/MaterialTerms.h"
#include "LawTestSupport.h"
#include "events/AEContainer.h"

#include "assembly/ModelBuildStages.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "fluid/FluidPassSupport.h"
#include "mechanics/ForceDisplacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace contacttest;
using casefile::CaseRow;

namespace {

// With abs 0.01 and rel 0.001, an expected -500 may be off by 0.01 + 0.5 = 0.51. The absolute part
// keeps a usable band where the expected value is 0.
double tolerance(const CaseRow& c, double expected) { return c.number("abs") + c.number("rel") * std::fabs(expected); }

void expectNear(const CaseRow& c, double expected, double actual, const char* what) {
    EXPECT_NEAR(expected, actual, tolerance(c, expected)) << what;
}

// The row's value in `column` against `actual`; nothing when the row gives none.
void expectColumn(const CaseRow& c, const char* column, double actual) {
    if (c.has(column)) expectNear(c, c.number(column), actual, column);
}

// The same, compared exactly whatever the row's tolerances.
void expectExact(const CaseRow& c, const char* column, double actual) {
    if (c.has(column)) {
        EXPECT_EQ(c.number(column), actual) << column;
    }
}

// All three components share one band taken from the vector's length. For (50, 0, 120) the length
// is 130, so rel 0.001 allows 0.13 even on the zero component, where a band of its own would leave
// nothing but abs.
void expectVec(const CaseRow& c, const DVect3& expected, const DVect3& actual, const char* what) {
    const double tol = c.number("abs") + c.number("rel") * std::max(expected.mag(), 1e-300);
    EXPECT_NEAR(expected.x(), actual.x(), tol) << what;
    EXPECT_NEAR(expected.y(), actual.y(), tol) << what;
    EXPECT_NEAR(expected.z(), actual.z(), tol) << what;
}

// Runs `run` on every row of the case file, each row under its file and line.
void runCases(const char* file, const std::string& law, void (*run)(const CaseRow&)) {
    // An unreadable file ends the test here, before any row runs.
    std::vector<CaseRow> rows;
    try {
        rows = casefile::readCaseFile(std::string(DRAVO_LAW_CASES_DIR) + "/" + file);
    } catch (const casefile::CaseFileError& e) {
        FAIL() << e.what();
    }
    for (const CaseRow& c : rows) {
        SCOPED_TRACE(c.where() + " " + c.text("case"));
        try {
            // A row of another law ends the whole file, because the assertion returns from this
            // function. An assertion inside run leaves only that checker, and the next row still
            // runs.
            ASSERT_EQ(law, c.text("law"));
            run(c);
        } catch (const casefile::CaseFileError& e) {
            // A row with a bad entry is reported and the loop goes on, so one run shows the faults
            // of several rows.
            ADD_FAILURE() << e.what();
        }
    }
}

void contactStiffness(const CaseRow& c) {
    // The area decides which stiffness the spring gets, so it is given before the first step.
    SpringPair m(c.number("voronoiArea"));
    m.settings.reduceMatrixStiffness = c.flag("reduceMatrixStiffness");
    m.settings.matrixStiffnessFactor = c.number("matrixStiffnessFactor");
    const DVect3 v(c.number("vx"), c.number("vy"), c.number("vz")); // m/s
    const int steps = int(c.number("steps"));
    // step returns false once the spring fails; these rows stay below the strength throughout.
    for (int i = 0; i < steps; ++i)
        ASSERT_TRUE(m.step(v));
    expectColumn(c, "normalForce", m.normalForce());
    expectColumn(c, "shearY", m.shear().y());
    expectColumn(c, "shearZ", m.shear().z());
    // With no further motion the forces stay.
    const DVect3 held = m.spring->normalForceRef();
    // The force is built up from the motion of each step, so zero velocity must add nothing. Drift
    // here would mean that the law adds something unrelated to displacement.
    for (int i = 0; i < 5; ++i)
        m.step({0, 0, 0});
    EXPECT_EQ(held, m.spring->normalForceRef());
    EXPECT_TRUE(m.candidates.empty());
}

// Pulls the spring apart at constant speed for up to six steps and notes the first that fails. A
// failure in the fourth leaves 4, and a spring that holds through all six leaves 0, which is also
// how a row says that no failure is expected.
void contactStrength(const CaseRow& c) {
    SpringPair m(c.number("voronoiArea"));
    m.base.normalStiffness = c.number("normalStiffness");
    (c.flag("toughness") ? m.base.toughnessLimit : m.base.tensileLimit) = c.number("limit");
    m.spring->matrixPressureRef() = c.number("matrixPressure");
    int failedAt = 0;
    for (int i = 1; i <= 6 && failedAt == 0; ++i)
        if (!m.step({1, 0, 0}, true)) failedAt = i;
    EXPECT_EQ(int(c.number("failingStep")), failedAt);
    if (failedAt == 0) return;
    // The law only proposes the spring as a candidate, once, with the work record of the failing
    // step.
    ASSERT_EQ(1u, m.candidates.size());
    EXPECT_EQ(m.spring, m.candidates[0].spring);
    expectColumn(c, "effectiveTensileForce", m.candidates[0].record.effectiveTensileForce);
    // The failing spring keeps last step's force on its nodes.
    expectColumn(c, "normalForce", m.normalForce());
}

void contactProtection(const CaseRow& c) {
    SpringPair m;
    m.settings.elasticMode = c.flag("elasticMode");
    // The row's count of intact springs on node 1 is measured against this 2, which decides
    // whether the node counts as loose.
    m.settings.looseNodeCriterion = 2;
    if (c.flag("unbreakable")) m.spring->addFlags(Spring::UNBREAKABLE);
    m.nodeAt(1).connectionCount() = int32_t(c.number("intactSprings"));
    // The limit is the same for every row, so differences in outcome come from the elastic mode,
    // the flag and the node's count.
    m.base.tensileLimit = 1.0;
    m.step({1, 0, 0});
    EXPECT_EQ(c.flag("fails"), !m.candidates.empty());
}

void contactOpenCrack(const CaseRow& c) {
    SpringPair m(c.number("voronoiArea"));
    // A broken state together with a positive aperture makes the crack open; either one alone
    // describes a different spring.
    m.spring->setBrokenState(1);
    m.spring->setAperture(1e-4);
    m.spring->matrixPressureRef() = c.number("matrixPressure");
    m.step({1e-3, 0, 0});
    expectColumn(c, "normalForce", m.normalForce());
    expectColumn(c, "aperture", m.spring->apertureValue());
}

// Couples a broken spring to a fluid joint and follows one step of motion. Whatever the crack
// does, the joint must hold the same amount of fluid, keep its volume equal to area times aperture
// and pass its pressure on to the spring.
void contactCrackWithJoint(const CaseRow& c) {
    constexpr double beta = 1e11, A = 0.1;
    SpringPair m;
    m.settings.allowApertureChange = c.number("apertureChange") != 0.0;
    m.settings.cavitationPressure = c.number("cavitationPressure");
    m.settings.fluidVolumeFactor = 1.0;
    m.base.normalStiffness = 1e9;
    m.base.fluidActive = true;
    m.spring->setBrokenState(1);
    m.spring->setAperture(c.number("crackAperture"));
    m.spring->setHydraulicStart(beta);
    m.spring->normalForceRef() = {c.number("normalForce"), 0, 0};
    FJoint& j = m.jointOn(*m.spring);
    // For A = 0.1 the radius is 0.178 m. It relies on the volume factor of 1 set above; another
    // factor would change the area and break the volume check at the end.
    j.averageLength_.fromDouble(std::sqrt(A / M_PI)); // pi r^2 f = A
    j.aperture_ = c.number("jointAperture");
    // Uses the aperture just set: 1e-3 m gives 1e-4 m3. A volume that disagreed with the aperture
    // would enter the step as a false change.
    j.volume_ = A * j.aperture_;
    j.pressure_ = c.number("pressure");
    m.spring->matrixPressureRef() = j.pressure_; // no pressure change since the last step
    // Measured after pressure and aperture are in place and before the step, as it is the
    // reference for the conservation check.
    const double held = fluidpass::heldFluid(j, beta * j.aperture_);
    m.step({c.number("velocity"), 0, 0});
    expectColumn(c, "pressureAfter", j.pressure_);
    expectColumn(c, "saturationAfter", j.saturation_);
    expectColumn(c, "normalForceAfter", m.normalForce());
    expectColumn(c, "crackApertureAfter", m.spring->apertureValue());
    expectColumn(c, "jointApertureAfter", j.aperture_);
    // The step may change the aperture, so the stiffness term is formed again from the new one and
    // not reused.
    EXPECT_NEAR(held, fluidpass::heldFluid(j, beta * j.aperture_), 1e-12 * held) << "fluid held";
    EXPECT_NEAR(A * j.aperture_, j.volume_, 1e-15) << "V = A w";
    EXPECT_EQ(j.pressure_, m.spring->matrixPressureRef()) << "pm follows the joint";
}

// Takes stiffness and strength from the material tables through the preparation pass, where the
// other contact cases set them by hand. It then loads the spring up to just below its limit and on
// to failure, which ties the prepared values to the force actually carried.
void contactPrepared(const CaseRow& c) {
    SpringPair m(c.number("voronoiArea"));
    m.global.resetMaterialTable(2);
    m.global.material(0).bulkModulus() = c.number("bulkModulus1");
    m.global.material(1).bulkModulus() = c.number("bulkModulus2");
    m.global.material(0).tensileStrength = c.number("tensileStrength1");
    m.global.material(1).tensileStrength = c.number("tensileStrength2");
    // Fresh rows come first, since the edits below change single fields of rows that must exist.
    m.lattice->setMaterialTable(std::vector<LatticeMaterial>(2, LatticeMaterial()));
    materialterms::edit(*m.lattice, 0,
                        [&](LatticeMaterial& row) { row.normalStiffness = c.number("latticeStiffness1"); });
    materialterms::edit(*m.lattice, 1,
                        [&](LatticeMaterial& row) { row.normalStiffness = c.number("latticeStiffness2"); });
    materialterms::edit(*m.lattice, 0,
                        [&](LatticeMaterial& row) { row.tensileStrength = c.number("latticeStrength1"); });
    materialterms::edit(*m.lattice, 1,
                        [&](LatticeMaterial& row) { row.tensileStrength = c.number("latticeStrength2"); });
    m.nodeAt(0).material() = 0;
    m.nodeAt(1).material() = 1;
    // Only node 0 moves, so this speed times the time step is the whole opening of a step.
    m.nodeAt(0).vel() = {1e-3, 0, 0};
    m.lattice->setSpin(false);

    // One step in the order the law needs: facet terms, then the spring's record from them, then
    // the law, then the force back to the spring. A failing step writes no force, so the spring
    // keeps that of the step before.
    auto step = [&]() {
        SpringWorkRecord r;
        r.spring = m.spring;
        r.halfStiffnessMultiplier = 0.5;
        r.areaScale = 0.01;
        m.lattice->fillFacetTerms(m.global);
        EXPECT_TRUE(ForcePass::prepareSpring(m.lattice->nodeArray(), m.lattice->runSettings(), r, m.global));
        const bool apply = ContactLaw::apply(m.settings, m.lattice->nodeArray(), r, false, &m.candidates, nullptr);
        if (apply) m.spring->normalForceRef() = r.normal * r.normalForce + r.shearForce;
        // Kept even when the step fails; the checks below read stiffness and limit from it.
        m.last = r;
        return apply;
    };
    const double kn = c.number("normalStiffness");
    const double T = c.number("tensileLimit");
    const double opening = 1e-3 * m.settings.timeStep; // m per step
    ASSERT_TRUE(step());
    expectNear(c, kn, m.last.normalStiffness, "normal stiffness, N/m");
    expectNear(c, T, m.last.tensileLimit, "tensile limit, N");
    // Stops 0.1 % short of the limit. With T = 1000 N and 10 N a step, 99.9 is cut to 99 steps and
    // the force is 990 N. One step has already run, so the loop starts at 1.
    const int steps = int(T / (kn * opening) * 0.999);
    for (int i = 1; i < steps; ++i)
        ASSERT_TRUE(step()) << i;
    expectNear(c, kn * opening * steps, m.normalForce(), "normal force, N");
    int more = 0;
    // In that example step 100 reaches 1000 N and step 101 exceeds it, so at most two further
    // steps hold. A row with more than about 2000 steps to the limit would break this bound, as
    // 0.1 % would then span more than two steps. The cap of 10 ends the loop if the spring never
    // fails.
    while (step() && more < 10)
        ++more;
    EXPECT_LE(more, 2);
    EXPECT_EQ(1u, m.candidates.size());
}

void jointSpringStiffness(const CaseRow& c) {
    JointedSpring j;
    j.spring->setNormalStiffness(c.number("jointNormalStiffness"));
    j.spring->setShearStiffness(c.number("jointShearStiffness"));
    j.step({-1.0, 0.0, 0.2});                  // compression and shear, far below the limits
    EXPECT_EQ(DVect3(1, 0, 0), j.last.normal); // joint normal turned towards the spring
    expectColumn(c, "normalForce", j.last.normalForce);
    expectColumn(c, "shearForceZ", j.last.shearForce.z());
    EXPECT_TRUE(j.intact());
}

void jointSpringOpening(const CaseRow& c) {
    JointedSpring j;
    j.spring->matrixPressureRef() = c.number("matrixPressure");
    j.step({c.number("vn"), 0.0, 0.1});
    const bool opens = c.flag("opens");
    // The flag and the intact state must agree with the row, so a joint cannot count as open in
    // one and closed in the other.
    EXPECT_EQ(opens, !j.intact());
    EXPECT_EQ(opens, j.spring->hasFlag(Spring::JOINT_OPEN));
    expectColumn(c, "normalForce", j.last.normalForce);
    expectExact(c, "shearForce", j.last.shearForce.mag());
    expectColumn(c, "aperture", j.spring->apertureValue());
    // Compared exactly: a row that gives 0 needs a true 0, so a strength that was merely reduced
    // does not pass.
    expectExact(c, "cohesion", j.spring->jointCohesion());
    expectExact(c, "tensileStrength", j.spring->jointTensileStrength());
}

// Makes a compressed joint slip in one step and follows the slip into the event records. It may be
// added to an event that exists, open a new one or leave no record, depending on the row's
// switches and count of intact springs.
void jointSpringSlipEvents(const CaseRow& c) {
    using namespace jointlaw;
    const double kS = 0.333 * kn;
    const bool microseismicity = c.flag("microseismicity");
    JointedSpring j(int32_t(c.number("intactSprings")));
    AESlipJoint* open = recordSlipEvents(j, c.flag("hasEvent"));
    AEContainer& events = j.lattice->acousticEmission();
    // Recording is switched in two places, the event container and the settings of the law, and
    // both follow the row.
    events.active_ = microseismicity;
    j.settings.lattice = j.lattice;
    j.settings.microseismicity = microseismicity;
    j.settings.stimulatedArea = true;
    // Without cohesion only friction from the compression resists the slip, so compress has to run
    // before the shear step.
    j.spring->setJointCohesion(0.0);
    j.compress(c.number("compression"));
    // The velocity is chosen backwards from the force: kS x v x dt gives 2e5 N of shear in one
    // step, whatever the time step is.
    j.step({0.0, 2e5 / (kS * dt), 0.0});
    ASSERT_TRUE(j.spring->hasFlag(Spring::JOINT_SLIPPED));
    const std::vector<AESlipJoint*>& opened = events.workerSlipEvents()[3];
    ASSERT_EQ(size_t(c.number("opened")), opened.size());
    if (open) {
        if (c.flag("added"))
            expectColumn(c, "slip", open->slip_);
        else
            EXPECT_EQ(0.0, open->slip_);
    }
    if (!opened.empty()) {
        const AESlipJoint& e = *opened[0];
        expectColumn(c, "eventArea", e.area_);
        EXPECT_EQ(c.number("shearModulus"), e.shearModulus_);
        expectColumn(c, "slip", e.slip_);
        // The map must lead from the spring to the new event, the path by which slipEventOfSpring_
        // is searched for a spring.
        EXPECT_EQ(&e, events.slipEventOfSpring_.value(j.spring));
    }
}

void flatJointTension(const CaseRow& c) {
    Joint4 j;
    j.spring->setArea(c.number("voronoiArea"));
    j.spring->matrixPressureRef() = c.number("matrixPressure");
    j.base.tensileLimit = c.number("tensileLimit");
    j.base.toughnessLimit = c.number("toughnessLimit");
    const double Fn = c.number("elementForce");
    const bool fails = c.flag("fails");
    // Elements 0 and 1 start with the same force, and the step has no motion, so failure depends
    // on the load and the matrix pressure alone.
    j.load({Fn, 0, 0});
    j.step({0, 0, 0});
    // At most one element fails in the step although its neighbour carries the same load, and the
    // joint as a whole does not break.
    EXPECT_EQ(fails ? 1 : 0, j.failedCount());
    // A tensile failure drops the element's force; the others keep theirs.
    expectNear(c, fails ? 0.0 : Fn, j.element(0).force_.x(), "element 0 force");
    expectNear(c, Fn, j.element(1).force_.x(), "element 1 force");
    EXPECT_FALSE(j.broke);
}

void flatJointShear(const CaseRow& c) {
    Joint4 j;
    j.base.tensileLimit = c.number("tensileLimit");
    j.base.strengthRatio = c.number("strengthRatio");
    // The 50 N of tension stays fixed while the row varies the shear, so the tensile limit is
    // given as well to keep the two failure modes apart.
    const DVect3 f(50.0, 0.0, c.number("shearForce"));
    j.load(f);
    j.step({0, 0, 0});
    EXPECT_EQ(c.flag("fails") ? 1 : 0, j.failedCount());
    // A shear failure keeps the element's force in this step.
    expectVec(c, f, j.element(0).force_, "shear failure keeps the force");
}

void flatJointProtection(const CaseRow& c) {
    Joint4 j;
    // The load of 100 N is 25 times this limit, so without protection an element would fail at
    // once.
    j.base.tensileLimit = 4.0;
    j.settings.contact.elasticMode = c.flag("elasticMode");
    if (c.flag("unbreakable")) j.spring->addFlags(Spring::UNBREAKABLE);
    // Set exactly to the criterion: a count equal to it already makes the node loose.
    if (c.flag("looseNode")) j.nodeAt(1).connectionCount() = j.settings.contact.looseNodeCriterion;
    j.load({100.0, 0, 0});
    j.step({1e-6, 0, 0});
    EXPECT_EQ(0, j.failedCount());
    // Protection skips the failure test but not the law itself, so the force is still compared
    // after the small opening.
    expectColumn(c, "elementForce", j.element(0).force_.x());
}

} // namespace

// The second argument has to match the law column of the rows, which guards against a checker
// being run on the file of another law.
TEST(ContactLaw, intactSpringCarriesStiffnessTimesDisplacement) {
    runCases("contact-stiffness.csv", "contact", contactStiffness);
}

TEST(ContactLaw, springFailsOnlyAboveItsStrength) { runCases("contact-strength.csv", "contact", contactStrength); }

TEST(ContactLaw, protectedSpringsNeverFail) { runCases("contact-protection.csv", "contact", contactProtection); }

TEST(ContactLaw, openCrackCarriesTheMatrixPressure) { runCases("contact-opencrack.csv", "contact", contactOpenCrack); }

TEST(ContactLaw, crackCarriesItsJointsPressureAndTheJointKeepsItsFluid) {
    runCases("contact-crackjoint.csv", "contact", contactCrackWithJoint);
}

TEST(ContactLaw, preparedSpringCarriesTheMaterialStiffnessTimesItsOpening) {
    runCases("contact-prepared.csv", "contact", contactPrepared);
}

TEST(JointSpringLaw, StiffnessesInSeriesWithTheRockSpring) {
    runCases("jointspring-stiffness.csv", "jointspring", jointSpringStiffness);
}

TEST(JointSpringLaw, OpeningInTensionClearsCohesionAndTensileStrength) {
    runCases("jointspring-opening.csv", "jointspring", jointSpringOpening);
}

TEST(JointSpringLaw, SlipEvents) { runCases("jointspring-slipevents.csv", "jointspring", jointSpringSlipEvents); }

TEST(FlatJointLaw, ElementFailsInTensionJustAboveItsStrength) {
    runCases("flatjoint-tension.csv", "flatjoint", flatJointTension);
}

TEST(FlatJointLaw, ElementFailsInShearJustAboveItsStrength) {
    runCases("flatjoint-shear.csv", "flatjoint", flatJointShear);
}

// The checker expects no failure in every row, so this file has no column for the outcome, unlike
// the contact protection cases.
TEST(FlatJointLaw, NoFailureTestUnderElasticModeUnbreakableOrLooseNode) {
    runCases("flatjoint-protection.csv", "flatjoint", flatJointProtection);
}
