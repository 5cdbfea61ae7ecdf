// The records of a parametric study: starting values, copies, the run's
// clamps, names of run files and command-line pieces, and resets.

#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace morvellattice;

// A default entry already carries orientation 0 and roll 1, the same two values the reset has to
// bring back further down.
TEST(StudyRecords, stressEntriesStartOrientedOnSigma1AndRolledOnSigma2) {
    ParamStress s;
    EXPECT_EQ(ParamStress::sigma1Type, s.orientationType);
    EXPECT_EQ(ParamStress::sigma2Type, s.rollType);
    // Each value set from here to the reset differs from its starting one, so a reset that skipped
    // one of these fields would show up in the checks below.
    s.active = true;
    s.setOrientationType(2);
    s.setRollType(0);
    s.sigma1.setValue(5.0);
    s.gradient = {1.0, 2.0, 3.0};
    s.reset();
    EXPECT_FALSE(s.active);
    EXPECT_EQ(0, int(s.orientationType));
    EXPECT_EQ(1, int(s.rollType));
    EXPECT_EQ(0.0, s.sigma1.val());
    EXPECT_EQ((std::array<double, 3>{{0.0, 0.0, 0.0}}), s.gradient);

    const ParamStress layer(QStringLiteral("Layer 1 - Sand"), DVect3(10.0, 90.0, 0.0), DVect3(20.0, 0.0, 0.0),
                            DVect3(30.0, 0.0, 90.0), {0.1, 0.2, 0.3});
    EXPECT_EQ(QStringLiteral("Gauss"), layer.distribution);
    const Distribution* sigma[] = {&layer.sigma1, &layer.sigma2, &layer.sigma3};
    // The mean of each stress is the x component of its vector: for k = 1, (20, 0, 0) gives mean
    // 20 with spread 0. The single distributions stay unnamed, while the entry as a whole is
    // "Gauss".
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(10.0 * (k + 1), sigma[k]->val());
        EXPECT_EQ(0.0, sigma[k]->stdDev());
        EXPECT_TRUE(sigma[k]->distribution().isEmpty());
    }
    EXPECT_EQ((std::array<double, 3>{{0.1, 0.2, 0.3}}), layer.gradient);
    EXPECT_EQ(1, int(layer.rollType));
}

TEST(StudyRecords, copiesCarryDistributionNamesAndOwnTheirVectors) {
    ParamMaterial m(QStringLiteral("Sand"), Distribution(1.0, 0.1, "Gauss"), Distribution(2.0, 0.2, "Uniform"),
                    Distribution(3.0, 0.3, "Log-Normal"), Distribution(4.0, 0.4, "Gauss"));
    const ParamMaterial copy = m;
    EXPECT_FALSE(copy.active);
    EXPECT_EQ(QStringLiteral("Uniform"), copy.ucs.distribution());
    EXPECT_EQ(0.3, copy.tensStrength.stdDev());
    // Resetting the source after the copy shows that the two share nothing: the source falls back
    // to a default Distribution while the copy still reads 4.0.
    m.reset();
    EXPECT_TRUE(m.name.isEmpty());
    EXPECT_EQ(Distribution(), m.fracToughness);
    EXPECT_EQ(4.0, copy.fracToughness.val());

    const ParamDfn dfn(QStringLiteral("a.fab"));
    EXPECT_EQ(QStringLiteral("a.fab"), dfn.filename);
    EXPECT_TRUE(dfn.label.isEmpty() && dfn.description.isEmpty());
    EXPECT_FALSE(dfn.active || dfn.overrideApert || dfn.overrideKn || dfn.overrideKs || dfn.impermeable);
    EXPECT_EQ(0.0, dfn.rotation);

    Param0StageDesign design;
    design.boreholeStageDesign.resize(2);
    Param0StageDesign other = design;
    // Writing through the copy must leave the first design's borehole list alone, so the list has
    // to be copied by value and not shared.
    other.boreholeStageDesign[0].boreholeName = QStringLiteral("Well-2");
    EXPECT_TRUE(design.boreholeStageDesign[0].boreholeName.isEmpty());
    EXPECT_EQ(0.0, design.boreholeStageDesign[1].stageMeasureDepth.measuredDepth);
}

TEST(StudyRecords, statusRefreshIntervalIsHeldTo15To300Seconds) {
    // Both bounds are themselves allowed: 15 and 300 pass unchanged, 10 and -5 rise to 15, and 301
    // drops to 300.
    const std::pair<int, int> cases[] = {{10, 15}, {15, 15}, {16, 16}, {120, 120}, {300, 300}, {301, 300}, {-5, 15}};
    ParametricStudyRun run;
    for (const auto& c : cases) {
        run.setStatusRefreshInterval(c.first);
        EXPECT_EQ(c.second, run.statusRefreshInterval()) << c.first;
    }
}

TEST(StudyRecords, runFilesAreNamedAfterTheBatchBaseName) {
    BatchSimulation batch;
    batch.savedFilesBaseName = QStringLiteral("study");
    // The study keeps using this batch after construction, so the batch is declared first and is
    // destroyed last.
    ParametricStudyData study(&batch);
    ParametricStudyRun& run = study.ppRun();
    run.workingDir = QStringLiteral("/w");
    struct Case {
        const char* separator;
        int index;
        const char* name;
    };
    // The path is folder, base name, connect symbol, unpadded index and ".xml": "study", "-r" and
    // 1 give /w/study-r1.xml. An empty symbol puts the index right behind the name.
    const Case cases[] = {{"_", 3, "/w/study_3.xml"},
                          {"_", 0, "/w/study_0.xml"},
                          {"", 12, "/w/study12.xml"},
                          {"-r", 1, "/w/study-r1.xml"}};
    for (const Case& c : cases) {
        run.fileConnectSymbol = QString::fromLatin1(c.separator);
        EXPECT_EQ(QString::fromLatin1(c.name), run.getFileName(c.index));
    }
    run.fileConnectSymbol = QStringLiteral("_");
    // The base name lives in the batch, so the setter writes through to it. The getter appends the
    // connect symbol and returns "other_", so its result is not what the setter expects back.
    run.setBaseFileName(QStringLiteral("other"));
    EXPECT_EQ(QStringLiteral("other"), batch.savedFilesBaseName);
    EXPECT_EQ(QStringLiteral("/w/other_2.xml"), run.getFileName(2));
    EXPECT_EQ(QStringLiteral("other_"), run.getBaseFileName());
    EXPECT_EQ(QStringLiteral("Main Rock"), study.ppSetup().mainRockLabel());
}

TEST(StudyRecords, resetKeepsQueueAndWorkingFolderAndTheFluidElementFile) {
    BatchSimulation batch;
    ParametricStudyData study(&batch);
    ParametricStudyRun& run = study.ppRun();
    run.clusterQueue = QStringLiteral("all.q");
    run.workingDir = QStringLiteral("/w");
    run.jobName = QStringLiteral("job");
    run.noRealizations = 3;
    run.useSlurmScript = false;
    run.doms = {1, 1, 1};
    run.setAccMode(2);
    run.setStatusRefreshInterval(30);
    study.ppSetup().dfn.append(ParamDfn());
    study.ppOutput().postProcess.outputFluidElemFileName = QStringLiteral("fluid.csv");
    study.ppOutput().postProcess.outputConnectivityThreshold = 0.9;
    // The run reference was taken before this call and is read after it, so the reset has to work
    // on the existing records in place.
    study.reset();
    EXPECT_EQ(QStringLiteral("all.q"), run.clusterQueue);
    EXPECT_EQ(QStringLiteral("/w"), run.workingDir);
    // isNull is stricter than isEmpty: a job name set to an empty but non-null string would fail
    // here.
    EXPECT_TRUE(run.jobName.isNull());
    EXPECT_EQ(15, run.noRealizations);
    EXPECT_TRUE(run.useSlurmScript);
    EXPECT_EQ((std::array<int32_t, 3>{{20, 2, 2}}), run.doms);
    EXPECT_EQ(0, run.accMode());
    EXPECT_EQ(120, run.statusRefreshInterval());
    EXPECT_EQ(24, run.noProcesses);
    EXPECT_EQ(1, run.noProcsPerNode);
    EXPECT_EQ(200.0, run.maxHoursRun);
    EXPECT_TRUE(study.ppSetup().dfn.isEmpty());
    // Two fields of one record part ways: the file name survives, while the threshold goes from
    // 0.9 back to 0.5. Assigning a fresh record as a whole would lose the name.
    EXPECT_EQ(QStringLiteral("fluid.csv"), study.ppOutput().postProcess.outputFluidElemFileName);
    EXPECT_EQ(0.5, study.ppOutput().postProcess.outputConnectivityThreshold);
}

TEST(StudyRecords, timeLimitsAndEngineOptions) {
    // Hours become h:m:00 with unpadded minutes cut to whole ones: 2.999 h leaves 59.94 minutes
    // and gives 2:59:00. A negative limit counts by its magnitude, zero becomes one minute, and
    // huge, infinite or NaN limits end at 100000 hours.
    const std::pair<double, const char*> limits[] = {
        {200.0, "200:0:00"},  {1.5, "1:30:00"},
        {0.05, "0:3:00"},     {0.5, "0:30:00"},
        {-1.5, "1:30:00"},    {0.0, "0:1:00"},
        {1e9, "100000:0:00"}, {std::nan(""), "100000:0:00"},
        {2.999, "2:59:00"},   {std::numeric_limits<double>::infinity(), "100000:0:00"}};
    for (const auto& c : limits)
        EXPECT_EQ(QString::fromLatin1(c.second), ParametricStudyRun::timeLimitText(c.first)) << c.first;

    ParametricStudyRun run;
    // Modes outside 0 to 2 are accepted by the setter but leave the letter out, which is why two
    // spaces remain after -acc.
    const std::pair<int, const char*> modes[] = {
        {0, " -acc n "}, {1, " -acc d "}, {2, " -acc i "}, {3, " -acc  "}, {-1, " -acc  "}};
    for (const auto& c : modes) {
        run.setAccMode(c.first);
        EXPECT_EQ(QString::fromLatin1(c.second), run.getAccModeforCommandLine()) << c.first;
    }
    EXPECT_EQ(QStringLiteral(" -doms 20 2 2 "), run.getDomsForCommandLine());
    // A null and an empty QString compare equal, so this holds for either form of "no epsilon
    // piece".
    EXPECT_EQ(QString(), run.getEpsilonForCommandLine(true));
}
