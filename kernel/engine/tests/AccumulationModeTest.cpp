// The accumulation mode of a console run: -acc when given, else the
// project's "deterministic behavior type", and the kind of sum each owner
// of sums then gets: the node force and moment sums, the fluid joints' flow
// sums, the matrix boundary flows and the platen reaction of calibration
// runs.

#include "../EngineCommandLine.h"

#include "assembly/AccumulatorSettings.h"
#include "core/NodeStore.h"
#include "fluid/FJoint.h"
#include "mechanics/MatrixPasses.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace morvellattice;

namespace {

using Kind = morvel::Accumulator::Kind;

// Kinds are compared as words, so that a failed check prints "plain" or "fixed point" instead of a
// bare enum value.
const char* name(Kind k) {
    switch (k) {
    case Kind::plain:
        return "plain";
    case Kind::compensated:
        return "compensated";
    case Kind::fixedPoint:
        return "fixed point";
    }
    return "?";
}

// The accumulator configuration is static and shared by the whole test process. The destructor
// puts it back on every way out of a test, also when an ASSERT returns early.
struct KeepConfig {
    morvel::AccumulatorConfig saved = morvel::Accumulator::config_;
    ~KeepConfig() { morvel::Accumulator::config_ = saved; }
};

} // namespace

// Each row takes the path parse, modeFor, applyAccumulatorSettings, and then makes one sum of each
// sort and asks it for its kind.
TEST(AccumulationMode, theCommandLineWinsOverTheProjectAndEachOwnerGetsItsKind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString project = dir.filePath(QStringLiteral("p.xml"));
    {
        // The project is created empty, and the end of the block closes it before the command line
        // names it.
        QFile f(project);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Without -acc the mode equals the project's type. With it the letter alone decides: n gives
    // 0, d gives 1 and i gives 2 for each of the three types. The fluid joints and the platen
    // reaction share a kind in every row; the node sums differ from them in modes 0 and 1.
    const struct Row {
        const char* acc; // nullptr: no -acc
        int projectType;
        int mode;
        Kind nodeSums, fluidJoints, platenReaction;
    } rows[] = {
        {nullptr, 0, 0, Kind::plain, Kind::compensated, Kind::compensated},
        {nullptr, 1, 1, Kind::compensated, Kind::fixedPoint, Kind::fixedPoint},
        {nullptr, 2, 2, Kind::fixedPoint, Kind::fixedPoint, Kind::fixedPoint},
        {"n", 0, 0, Kind::plain, Kind::compensated, Kind::compensated},
        {"n", 1, 0, Kind::plain, Kind::compensated, Kind::compensated},
        {"n", 2, 0, Kind::plain, Kind::compensated, Kind::compensated},
        {"d", 0, 1, Kind::compensated, Kind::fixedPoint, Kind::fixedPoint},
        {"d", 1, 1, Kind::compensated, Kind::fixedPoint, Kind::fixedPoint},
        {"d", 2, 1, Kind::compensated, Kind::fixedPoint, Kind::fixedPoint},
        {"i", 0, 2, Kind::fixedPoint, Kind::fixedPoint, Kind::fixedPoint},
        {"i", 1, 2, Kind::fixedPoint, Kind::fixedPoint, Kind::fixedPoint},
        {"i", 2, 2, Kind::fixedPoint, Kind::fixedPoint, Kind::fixedPoint},
    };
    // Taken once, ahead of the loop, since each row overwrites the configuration.
    KeepConfig keep;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("-acc ") + (r.acc ? r.acc : "(none)") + ", project type " +
                     std::to_string(r.projectType));
        EngineCommandLine line;
        QStringList args = {QStringLiteral("-in"), project};
        if (r.acc) args << QStringLiteral("-acc") << QString::fromLatin1(r.acc);
        ASSERT_EQ(line.parse(args), EngineCommandLine::Outcome::Run) << line.error.toStdString();

        ModelData model;
        model.deterministicBehaviorType = r.projectType;
        // The chosen mode goes back into the model, because that is where applyAccumulatorSettings
        // gets it. A project of type 2 run with "-acc n" is thus applied as mode 0.
        model.deterministicBehaviorType = line.modeFor(model.deterministicBehaviorType);
        EXPECT_EQ(model.deterministicBehaviorType, r.mode);
        applyAccumulatorSettings(model);

        // Made after the settings are applied: the kinds checked below are those of sums created
        // under this row's mode.
        const NodeStore::Sums sums = NodeStore::newSums();
        for (int a = 0; a < 3; ++a) {
            EXPECT_STREQ(name(sums.force[a].kind()), name(r.nodeSums)) << "force " << a;
            EXPECT_STREQ(name(sums.moment[a].kind()), name(r.nodeSums)) << "moment " << a;
        }
        // The model's own limits are expected only where the node sums are fixed point, that is in
        // mode 2.
        if (r.nodeSums == Kind::fixedPoint) {
            EXPECT_EQ(sums.force[0].limit(), model.nodalForcesAccumulatorLimit);
            EXPECT_EQ(sums.moment[0].limit(), model.momentAccumulatorLimit);
        }
        const FJoint joint(1);
        EXPECT_STREQ(name(joint.flowRate_.kind()), name(r.fluidJoints));
        EXPECT_STREQ(name(joint.unitRate_.kind()), name(r.fluidJoints));
        // The boundary flow and the platen reaction are tested through their limit functions: an
        // accumulator built from the returned limit shows the kind that limit leads to.
        EXPECT_STREQ(name(morvel::Accumulator(matrixpasses::boundaryFlowLimit()).kind()), name(r.fluidJoints));
        EXPECT_STREQ(name(morvel::Accumulator(NodeStore::reactionLimit()).kind()), name(r.platenReaction));
    }
}

TEST(AccumulationMode, limitsOfZeroGiveEachModeItsKindAtTheDefaults) {
    // A model whose seven limits are all 0: the deterministic modes keep
    // their fixed-point sums (at 1000 for the fluid classes, 1e20 for the
    // node sums) instead of falling back to order-dependent compensated ones.
    const struct Row {
        // A limit of 0.0 is what a plain or compensated sum reports. Mode 1 mixes the two cases:
        // compensated node sums at 0.0 beside fixed-point fluid sums at 1000.
        int mode;
        Kind nodeSums, fluidSums;
        double nodeLimit, fluidLimit;
    } rows[] = {
        {0, Kind::plain, Kind::compensated, 0.0, 0.0},
        {1, Kind::compensated, Kind::fixedPoint, 0.0, 1000.0},
        {2, Kind::fixedPoint, Kind::fixedPoint, 1e20, 1000.0},
    };
    KeepConfig keep;
    for (const Row& r : rows) {
        SCOPED_TRACE("mode " + std::to_string(r.mode));
        ModelData model;
        model.deterministicBehaviorType = r.mode;
        // Goes through pointers to the members, so that all seven are zeroed in this model itself;
        // a limit left out would keep its ModelData default.
        for (double* l : {&model.avgPipeLengthAccumulatorLimit, &model.unbalancedFlowRateAccumulatorLimit,
                          &model.maxFlowRateAccumulatorLimit, &model.flowRateAccumulatorLimit,
                          &model.proppantConcIncrementAccumulatorLimit, &model.nodalForcesAccumulatorLimit,
                          &model.momentAccumulatorLimit})
            *l = 0.0;
        applyAccumulatorSettings(model);

        const NodeStore::Sums sums = NodeStore::newSums();
        for (int a = 0; a < 3; ++a) {
            EXPECT_STREQ(name(sums.force[a].kind()), name(r.nodeSums)) << "force " << a;
            EXPECT_STREQ(name(sums.moment[a].kind()), name(r.nodeSums)) << "moment " << a;
            EXPECT_EQ(sums.force[a].limit(), r.nodeLimit) << "force " << a;
            EXPECT_EQ(sums.moment[a].limit(), r.nodeLimit) << "moment " << a;
        }
        FJoint joint(1); // its cold groups made as a pass makes them
        // The table holds references into joint, so the checks read the joint's own sums, and
        // joint has to outlive the table.
        const struct {
            const char* what;
            const morvel::CompactAccumulator& sum;
        } fluid[] = {
            {"average length", joint.averageLength_},
            {"unit rate", joint.unitRate_},
            {"maximum rate", joint.maxRate_},
            {"flow rate", joint.flowRate_},
            {"proppant", joint.editProppant().proppantExchange},
            {"heat exchange", joint.editThermal().heatExchange},
        };
        for (const auto& f : fluid) {
            EXPECT_STREQ(name(f.sum.kind()), name(r.fluidSums)) << f.what;
            EXPECT_EQ(f.sum.limit(), r.fluidLimit) << f.what;
        }
        const morvel::Accumulator boundary(matrixpasses::boundaryFlowLimit());
        EXPECT_STREQ(name(boundary.kind()), name(r.fluidSums)) << "matrix boundary flow";
        EXPECT_EQ(boundary.limit(), r.fluidLimit) << "matrix boundary flow";
        // In mode 1 the platen reaction has the limit 1e20 although the node sums stand at 0.0: it
        // is fixed point in both deterministic modes.
        EXPECT_EQ(morvel::Accumulator(NodeStore::reactionLimit()).limit(), r.mode == 0 ? 0.0 : 1e20)
            << "platen reaction";
    }
}

// The first half sets one limit to 0 and one to 5, showing that the default replaces only the
// zero. The second half spoils one setting at a time and expects an exception.
TEST(AccumulationMode, aLimitOfZeroIsTheDefaultAndABadSettingIsRefused) {
    KeepConfig keep;
    ModelData model;
    // Mode 2, because there the node sums are fixed point and so report the limits being tested.
    model.deterministicBehaviorType = 2;
    model.nodalForcesAccumulatorLimit = 0.0;
    model.momentAccumulatorLimit = 5.0;
    applyAccumulatorSettings(model);
    const NodeStore::Sums sums = NodeStore::newSums();
    EXPECT_EQ(sums.force[1].limit(), 1e20);
    EXPECT_EQ(sums.moment[1].limit(), 5.0);
    EXPECT_EQ(NodeStore::reactionLimit(), 1e20);

    // Each message is a piece that must occur in the exception's text, not the whole of it, so it
    // may stop early. Modes 3 and -1 lie just outside the accepted range 0 to 2 on either side.
    const struct {
        const char* name;
        void (*spoil)(ModelData&);
        const char* message;
    } bad[] = {
        {"a negative force limit", [](ModelData& m) { m.nodalForcesAccumulatorLimit = -1.0; },
         "The \"64-bit integer nodal forces accumulator limit\" is -1: a limit must be a positive number, or 0 for "
         "its default"},
        {"a NaN moment limit", [](ModelData& m) { m.momentAccumulatorLimit = std::nan(""); },
         "The \"64-bit integer moment accumulator limit\" is nan"},
        {"an infinite flow-rate limit",
         [](ModelData& m) { m.flowRateAccumulatorLimit = std::numeric_limits<double>::infinity(); },
         "The \"64-bit integer flow rate accumulator limit\" is inf"},
        {"mode 3", [](ModelData& m) { m.deterministicBehaviorType = 3; },
         "The \"deterministic behavior type\" is 3: it must be 0"},
        {"mode -1", [](ModelData& m) { m.deterministicBehaviorType = -1; },
         "The \"deterministic behavior type\" is -1"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        // In force at this point are the settings applied above, mode 2 with a moment limit of 5,
        // so a refused model that was applied in part would show up as a difference.
        const morvel::AccumulatorConfig before = morvel::Accumulator::config_;
        // A fresh model for each case, so that the spoilt setting is the only change from the
        // defaults.
        ModelData spoilt;
        b.spoil(spoilt);
        try {
            applyAccumulatorSettings(spoilt);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
        // Nothing is put in force.
        EXPECT_EQ(morvel::Accumulator::config_.deterministicType, before.deterministicType);
        EXPECT_EQ(morvel::Accumulator::config_.limits, before.limits);
    }
}
