// The parametric-study pages (setup, run, output) and the two merge-file
// readers of stage designs and simulation sequences.

#include "ProjectTestSupport.h"

#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/XmlReader.h"

#include "study/ParametricStudy.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using morvellattice::Data;
using morvellattice::DataBase;
using morvellattice::Distribution;
using morvellattice::Param0SimSequence;
using morvellattice::Param0StageDesign;
using morvellattice::ParametricStudyData;
using morvellattice::ParametricStudyRun;
using morvellattice::ParametricStudySetup;
using morvellattice::ParamStress;

namespace {

// Parses document into db; the cursor on the model node "data" when the
// document has one, else on the root.
void load(DataBase& db, const QByteArray& document) {
    // The document goes into a tree of its own first and is handed to db only after the parse has
    // succeeded.
    projecttest::Parsed p = projecttest::parse(document);
    // A fatal assertion leaves only this helper, not the test that called it: the failure is
    // recorded and the caller goes on with the tree db already had.
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    db.root = p.root;
    // Has to follow the assignment above, since the cursor is a pointer into the tree: reset puts
    // it on the new root, and enter then looks for "data" from there.
    db.reset();
    db.enter(QStringLiteral("data"));
}

// Compares exactly, without a tolerance, so the expected numbers have to be the doubles nearest to
// the decimals in the fixture. The trace adds what to a failure message, as many calls share these
// three lines.
void expectDistribution(const Distribution& d, double value, double stdDev, const char* name, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(value, d.val());
    EXPECT_EQ(stdDev, d.stdDev());
    EXPECT_EQ(QString::fromUtf8(name), d.distribution());
}

using Items = std::vector<std::pair<const char*, const char*>>;

QByteArray runPage(const Items& items) {
    QByteArray body;
    for (const auto& i : items)
        body += QByteArray("<item name=\"") + i.first + "\">" + i.second + "</item>\n";
    return "<DUVoduruded version=\"2.0.0\"><model name=\"data\"><page name=\"parametric study run\"><properties>\n" +
           body + "</properties></page></model></DUVoduruded>\n";
}

} // namespace

// The parameter picks the line ends: false leaves the fixture as stored, true turns each LF into
// CR LF.
class ParametricStudyLineEnds : public ::testing::TestWithParam<bool> {};

// All three pages of one file, with LF and with CR LF line ends.
TEST_P(ParametricStudyLineEnds, readsTheThreePagesAndLeavesTheCursorOnData) {
    QByteArray document = projecttest::fixture(QStringLiteral("pagesF/parametric-study.xml"));
    // Works only while the fixture is stored with LF. With CR LF on disk this would give CR CR LF,
    // and the other run would no longer cover plain LF.
    if (GetParam()) document.replace("\n", "\r\n");
    DataBase db;
    load(db, document);
    Data* data = db.currentNode();
    // load does not report a document without "data", so this stops the test before the readers
    // run from the root. The pointer kept above is compared again after reading, which is stricter
    // than comparing names.
    ASSERT_EQ(QStringLiteral("data"), data->name);
    ParametricStudyData study;
    // With these entries in place, a reader that appended without clearing would give 3 materials
    // and 2 stress records instead of the 2 and 1 asserted below.
    study.ppSetup().materials.append(morvellattice::ParamMaterial()); // an earlier study is replaced
    study.ppSetup().stress.append(ParamStress());

    // The returned list holds the messages about missing nodes, so an empty list means that all
    // three pages and their properties were found.
    EXPECT_EQ(QStringList(), db.populateParametricStudy(&study));
    EXPECT_EQ(data, db.currentNode());

    const ParametricStudySetup& setup = study.ppSetup();
    // The template row and "Rock Properties 2" are no rock groups; an empty
    // group gives a record with the starting values.
    ASSERT_EQ(2, setup.materials.size());
    // The count is asserted before the first index here and for the lists below, so a short list
    // ends the test instead of being read past its end.
    const auto& rock = setup.materials[0];
    EXPECT_TRUE(rock.active);
    EXPECT_EQ(QStringLiteral("Sandstein-Süd"), rock.name);
    // For rocks and fluids only the spread and the name of the distribution are expected from the
    // page; the value stays 0.0. The stress records further down carry a value as well, such as
    // 60.0 with a deviation of 5.0 for sigma1.
    expectDistribution(rock.youngs, 0.0, 2.5, "Gauss", "youngs");
    expectDistribution(rock.ucs, 0.0, 10.0, "Uniform", "ucs");
    expectDistribution(rock.fracToughness, 0.0, 0.25, "Log-Normal", "fracToughness");
    expectDistribution(rock.tensStrength, 0.0, 1.5, "Gauss", "tensStrength");
    EXPECT_FALSE(setup.materials[1].active);
    EXPECT_TRUE(setup.materials[1].name.isEmpty());
    expectDistribution(setup.materials[1].youngs, 0.0, 0.0, "", "empty group");

    ASSERT_EQ(1, setup.fluids.size());
    const auto& fluid = setup.fluids[0];
    EXPECT_FALSE(fluid.active);
    EXPECT_EQ(QStringLiteral("Slickwater"), fluid.name);
    expectDistribution(fluid.viscosity, 0.0, 0.001, "Uniform", "viscosity");
    expectDistribution(fluid.flowBehaviorIndex, 0.0, 0.1, "Gauss", "flowBehaviorIndex");
    expectDistribution(fluid.flowConsistencyIndex, 0.0, 0.2, "Log-Normal", "flowConsistencyIndex");

    // "dfn properties 2" holds a prototype item after read items.
    ASSERT_EQ(1, setup.dfn.size());
    const auto& dfn = setup.dfn[0];
    EXPECT_TRUE(dfn.active);
    EXPECT_EQ(QStringLiteral("set A"), dfn.label);
    EXPECT_EQ(QStringLiteral("dfn/set-a.dat"), dfn.filename);
    EXPECT_EQ(QStringLiteral("natural fractures"), dfn.description);
    EXPECT_EQ(1.1, dfn.tensileStrength);
    EXPECT_EQ(2.2, dfn.cohesion);
    EXPECT_EQ(0.6, dfn.friction);
    EXPECT_EQ(5.0, dfn.dilationAngle);
    EXPECT_EQ(0.003, dfn.zeroDilationSlip);
    EXPECT_EQ(1e12, dfn.normalStiffness);
    EXPECT_EQ(5e11, dfn.shearStiffness);
    EXPECT_EQ(1e-4, dfn.aperture);
    EXPECT_EQ(30.0, dfn.rotation);
    // The outer parentheses are needed: the preprocessor does not treat angle brackets or braces
    // as grouping and would split the macro's arguments at the commas.
    EXPECT_EQ((std::array<double, 3>{{1.0, -2.0, 3.5}}), dfn.translation);
    EXPECT_TRUE(dfn.overrideKn);
    EXPECT_FALSE(dfn.overrideKs);
    EXPECT_TRUE(dfn.overrideApert);
    EXPECT_TRUE(dfn.impermeable);
    EXPECT_TRUE(dfn.excludeFromSubLatticeCreation);

    ASSERT_EQ(1, setup.stress.size());
    const ParamStress& stress = setup.stress[0];
    EXPECT_TRUE(stress.active);
    EXPECT_EQ(QStringLiteral("Schiefer"), stress.layerName);
    EXPECT_EQ(QStringLiteral("Gauss"), stress.distribution);
    // Compared as plain numbers, so renumbering the enumerators shows up here as a failure.
    EXPECT_EQ(1, int(stress.orientationType));
    EXPECT_EQ(2, int(stress.rollType));
    expectDistribution(stress.sigma1, 60.0, 5.0, "Gauss", "sigma1");
    // A stress without a group keeps 0.0 for value and deviation but still has the distribution
    // name of its record, "Gauss". An empty rock group, by contrast, is expected with an empty
    // name.
    expectDistribution(stress.sigma2, 0.0, 0.0, "Gauss", "sigma2 (no group)");
    expectDistribution(stress.sigma3, 40.0, 0.0, "Gauss", "sigma3 (no std deviation)");
    // One entry per principal stress: the middle one is 0.0, in step with sigma2, which has no
    // group.
    EXPECT_EQ((std::array<double, 3>{{0.025, 0.0, 0.015}}), stress.gradient);
    expectDistribution(stress.orientationDip, 80.0, 4.0, "Gauss", "orientationDip");
    expectDistribution(stress.orientationDipDir, 120.0, 6.0, "Gauss", "orientationDipDir");
    expectDistribution(stress.roll, 15.0, 3.0, "Gauss", "roll");

    ASSERT_EQ(1, setup.param0StageDesigns.size());
    const Param0StageDesign& design = setup.param0StageDesigns[0];
    EXPECT_EQ(QStringLiteral("designs-A"), design.fileId);
    ASSERT_EQ(2, design.boreholeStageDesign.size());
    EXPECT_EQ(QStringLiteral("Well-1"), design.boreholeStageDesign[0].boreholeName);
    EXPECT_EQ(QStringLiteral("three clusters"), design.boreholeStageDesign[0].stageMeasureDepth.stageDesignName);
    EXPECT_EQ(QStringLiteral("stage 1"), design.boreholeStageDesign[0].stageMeasureDepth.stageName);
    EXPECT_EQ(3210.5, design.boreholeStageDesign[0].stageMeasureDepth.measuredDepth);
    EXPECT_EQ(QStringLiteral("Well-2"), design.boreholeStageDesign[1].boreholeName);
    // The second placement shows what a missing stage design leaves behind: depth 0.0 and an empty
    // design name, while the placement itself is still listed.
    EXPECT_EQ(0.0, design.boreholeStageDesign[1].stageMeasureDepth.measuredDepth);
    EXPECT_TRUE(design.boreholeStageDesign[1].stageMeasureDepth.stageDesignName.isEmpty());

    ASSERT_EQ(1, setup.param0SimSequences.size());
    const Param0SimSequence& sequences = setup.param0SimSequences[0];
    EXPECT_EQ(QStringLiteral("sequences-B"), sequences.fileId);
    ASSERT_EQ(1, sequences.simSequenceVect.size());
    EXPECT_EQ(QStringLiteral("short pumping"), sequences.simSequenceVect[0].name);
    EXPECT_TRUE(sequences.simSequenceVect[0].resetPressure);

    const ParametricStudyRun& run = study.ppRun();
    // The quotes are part of the name and must survive.
    EXPECT_EQ(QStringLiteral("frac run \"A\""), run.jobName); // kept as read
    EXPECT_EQ(QStringLiteral("Projekt Ost"), run.projectName);
    EXPECT_EQ(QStringLiteral("-"), run.fileConnectSymbol);
    EXPECT_EQ(QStringLiteral("mpi-pe"), run.paralellEnvironment);
    EXPECT_EQ(48.5, run.maxHoursRun);
    EXPECT_EQ(40, run.noRealizations);
    EXPECT_TRUE(run.useExistingFiles);
    EXPECT_FALSE(run.useSlurmScript);
    EXPECT_EQ(64, run.noProcesses);
    EXPECT_EQ(8, run.noProcsPerNode);
    // 15 is the smallest interval the setter path lets through, as the refresh cases in itemCases
    // show, and differs from the default of 120.
    EXPECT_EQ(15, run.statusRefreshInterval());
    EXPECT_EQ((std::array<int32_t, 3>{{2, 1, 3}}), run.doms);
    EXPECT_EQ(2, run.accMode());
    EXPECT_TRUE(run.useMpi);

    const morvellattice::PostProcess& post = study.ppOutput().postProcess;
    EXPECT_TRUE(post.outputMicrocracks);
    EXPECT_EQ(12.5, post.outputMcGridEdge);
    EXPECT_EQ(QStringLiteral("grid.csv"), post.gridFileName);
    // The corners are checked apart, and all six numbers differ, so swapped corners or axes cannot
    // pass.
    EXPECT_EQ(DVect3(-1.0, -2.0, -3.0), post.outputMcGridExtent.lower());
    EXPECT_EQ(DVect3(4.0, 5.0, 6.0), post.outputMcGridExtent.upper());
    EXPECT_EQ(0.5, post.outputConnectivityThreshold);
    EXPECT_EQ(1e30, post.outputFilterFluidElemMaxCreationTime);
}

INSTANTIATE_TEST_SUITE_P(LfAndCrLf, ParametricStudyLineEnds, ::testing::Bool());

TEST(ParametricStudyPages, missingPagesAndRecords) {
    DataBase db;
    load(db, projecttest::fixture(QStringLiteral("pagesF/missing-pages.xml")));
    Data* data = db.currentNode();

    // No study: nothing read, no message.
    EXPECT_EQ(QStringList(), db.populateParametricStudy(nullptr));
    EXPECT_EQ(QStringList(), db.populateParametricStudySetup(nullptr));
    EXPECT_EQ(QStringList(), db.populateParametricStudyRun(nullptr));
    EXPECT_EQ(QStringList(), db.populateParametricStudyOutput(nullptr));
    EXPECT_EQ(data, db.currentNode());

    ParametricStudyData study;
    // The material and the job name are there to show that a reader which does not find its node
    // leaves the study as it was, rather than clearing it first.
    study.ppSetup().materials.append(morvellattice::ParamMaterial());
    study.ppRun().jobName = QStringLiteral("kept");
    // One message per page, in the order setup, run, output: a missing page does not keep the
    // later ones from being tried. "Run/properties" is the message for a page that is there but
    // has no properties; the document further down, with no pages at all, gives the shorter "Run".
    const QStringList expected = {
        QStringLiteral("Unable to find 'Parametric Study Setup' node in XML data"),
        QStringLiteral("Unable to find 'Parametric Study Run/properties' node in XML data"),
        QStringLiteral("Unable to find 'Parametric Study Output/properties' node in XML data"),
    };
    EXPECT_EQ(expected, db.populateParametricStudy(&study));
    EXPECT_EQ(data, db.currentNode());
    EXPECT_EQ(1, study.ppSetup().materials.size());
    EXPECT_EQ(QStringLiteral("kept"), study.ppRun().jobName);

    DataBase none;
    load(none, "<DUVoduruded version=\"2.0.0\"><model name=\"data\"/></DUVoduruded>");
    EXPECT_EQ((QStringList{QStringLiteral("Unable to find 'Parametric Study Run' node in XML data")}),
              none.populateParametricStudyRun(&study.ppRun()));
    EXPECT_EQ((QStringList{QStringLiteral("Unable to find 'Parametric Study Output' node in XML data")}),
              none.populateParametricStudyOutput(&study.ppOutput()));
}

TEST(ParametricStudyRunPage, itemCases) {
    // A refusal case must put the refused item first, because the expected text is built from
    // items[0].
    struct Case {
        const char* what;
        Items items;
        std::function<void(const ParametricStudyRun&)> check; // null: the first item is refused
    };
    // Numbers out of range are adjusted, text that is no number is refused. The refresh interval
    // is held within 15 to 300: 16 and 299 stay, 1000 becomes 300 and -400 becomes 15, but "2 min"
    // is refused.
    const Case cases[] = {
        {"defaults of an empty page",
         {},
         [](const ParametricStudyRun& r) {
             // These defaults all differ from the values in parametric-study.xml, so an item
             // skipped by the reader is noticed in the test of that file.
             EXPECT_EQ(15, r.noRealizations);
             EXPECT_FALSE(r.useExistingFiles);
             EXPECT_TRUE(r.useSlurmScript);
             EXPECT_EQ(24, r.noProcesses);
             EXPECT_EQ(1, r.noProcsPerNode);
             EXPECT_EQ(120, r.statusRefreshInterval());
             EXPECT_EQ(QStringLiteral("_"), r.fileConnectSymbol);
             EXPECT_TRUE(r.jobName.isEmpty() && r.projectName.isEmpty() && r.paralellEnvironment.isEmpty());
             EXPECT_EQ(200.0, r.maxHoursRun);
             EXPECT_EQ((std::array<int32_t, 3>{{20, 2, 2}}), r.doms);
             EXPECT_EQ(0, r.accMode());
             EXPECT_FALSE(r.useMpi);
         }},
        {"refresh 15",
         {{"status refresh interval", "15"}},
         [](const ParametricStudyRun& r) { EXPECT_EQ(15, r.statusRefreshInterval()); }},
        {"refresh 16",
         {{"status refresh interval", "16"}},
         [](const ParametricStudyRun& r) { EXPECT_EQ(16, r.statusRefreshInterval()); }},
        {"refresh 20",
         {{"status refresh interval", "20"}},
         [](const ParametricStudyRun& r) { EXPECT_EQ(20, r.statusRefreshInterval()); }},
        {"refresh 299",
         {{"status refresh interval", "299"}},
         [](const ParametricStudyRun& r) { EXPECT_EQ(299, r.statusRefreshInterval()); }},
        {"refresh 1000",
         {{"status refresh interval", "1000"}},
         [](const ParametricStudyRun& r) { EXPECT_EQ(300, r.statusRefreshInterval()); }},
        {"refresh malformed", {{"status refresh interval", "2 min"}}, nullptr},
        {"refresh negative",
         {{"status refresh interval", "-400"}},
         [](const ParametricStudyRun& r) { EXPECT_EQ(15, r.statusRefreshInterval()); }},
        {"partitioning toward zero",
         {{"domain partitioning", "-2.9,0.99,-0.5"}},
         [](const ParametricStudyRun& r) {
             // Fractions are dropped, not rounded or floored: -2.9 gives -2 where flooring would
             // give -3, and 0.99 gives 0.
             EXPECT_EQ((std::array<int32_t, 3>{{-2, 0, 0}}), r.doms);
         }},
        {"partitioning beyond int",
         {{"domain partitioning", "1e30,-1e30,4"}},
         [](const ParametricStudyRun& r) {
             // Converting a double beyond the range of int32_t is undefined in C++, so the reader
             // has to limit the value before the conversion. 1e30 and -1e30 end on the two limits
             // and 4 passes unchanged.
             EXPECT_EQ((std::array<int32_t, 3>{{INT32_MAX, INT32_MIN, 4}}), r.doms);
         }},
        {"partitioning malformed", {{"domain partitioning", "x,y"}}, nullptr},
        {"flags are yes or no", {{"use slurm script", "Yes"}}, nullptr},
        {"flags are yes or no", {{"use MPI", "YES"}}, nullptr},
        {"flags are yes or no", {{"use existing files", "true"}}, nullptr},
        {"malformed count", {{"number of realizations", "many"}}, nullptr},
        {"malformed count", {{"number of processes(threads)", "1.5"}}, nullptr},
        {"malformed time", {{"maximum run time", "2h"}}, nullptr},
        {"names are case-sensitive",
         {{"Job Name", "x"}, {"number of processes", "3"}},
         [](const ParametricStudyRun& r) {
             // An unknown name is passed over without a message, and the whole name has to match:
             // "number of processes" is not "number of processes(threads)", so the count stays at
             // 24.
             EXPECT_TRUE(r.jobName.isEmpty());
             EXPECT_EQ(24, r.noProcesses);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataBase db;
        load(db, runPage(c.items));
        ParametricStudyRun run;
        // Values from an earlier read, which the reader must replace with the defaults when the
        // page exists. The empty page therefore has to bring back mode 0 and interval 120.
        run.jobName = QStringLiteral("earlier");
        run.setAccMode(5);
        run.setStatusRefreshInterval(300);
        if (!c.check) {
            const QString refusal = projecttest::refusalOf(db, [&] { db.populateParametricStudyRun(&run); });
            EXPECT_TRUE(
                refusal.startsWith(QStringLiteral("Line 2, page 'parametric study run': the item '%1' has the "
                                                  "value '%2'")
                                       .arg(QString::fromUtf8(c.items[0].first), QString::fromUtf8(c.items[0].second))))
                << refusal.toStdString();
            continue;
        }
        EXPECT_EQ(QStringList(), db.populateParametricStudyRun(&run));
        EXPECT_EQ(QStringLiteral("data"), db.currentNode()->name);
        if (c.items.empty()) {
            EXPECT_TRUE(run.jobName.isEmpty());
        }
        c.check(run);
    }
}

TEST(ParametricStudyOutputPage, startsFromTheDefaultsWithAnEmptyExtent) {
    DataBase db;
    load(db, "<DUVoduruded version=\"2.0.0\"><model name=\"data\"><page name=\"parametric study output\">"
             "<properties><item name=\"output histories\">yes</item></properties></page></model></DUVoduruded>");
    morvellattice::ParametricStudyOutput output;
    // Neither item is on the page, so both must fall back to false and 0.0: the reader starts from
    // fresh defaults and does not merge into what the caller had.
    output.postProcess.outputMatrix = true;
    output.postProcess.outputMcGridEdge = 3.0;
    EXPECT_EQ(QStringList(), db.populateParametricStudyOutput(&output));
    EXPECT_TRUE(output.postProcess.outputHistories);
    EXPECT_FALSE(output.postProcess.outputMatrix);
    EXPECT_EQ(0.0, output.postProcess.outputMcGridEdge);
    // Lower above upper on purpose: an extent that holds no point, not one of size zero at the
    // origin.
    EXPECT_EQ(DVect3(DBL_MAX), output.postProcess.outputMcGridExtent.lower());
    EXPECT_EQ(DVect3(-DBL_MAX), output.postProcess.outputMcGridExtent.upper());
}

TEST(MergeFiles, readerCases) {
    // Both messages are compared character by character, so a change of wording in the readers
    // needs the same change here.
    const QString sequenceMissing = QStringLiteral("Unable to find node 'pumping schedule properties for merging "
                                                   "files' node in simulation sequence XML data");
    const QString stageMissing =
        QStringLiteral("Unable to find node 'stage design properties for merging files' node in stage design XML data");
    // Both merge readers run on each fixture, so a row holds the outcome of each. An empty result
    // means success, and the reader that does not fit the file is expected to return its message
    // and leave its record empty.
    struct Case {
        const char* fixture;
        QString sequenceResult;
        QString fileId;
        std::vector<QString> sequences;
        QString stageResult;
        std::vector<std::pair<QString, double>> stages; // stage name, top
    };
    const Case cases[] = {
        // The template row and the child with a prototype item give no
        // sequence; the file id after them is still read.
        {"pagesF/sequence-merge.xml",
         QString(),
         QStringLiteral("merge-7"),
         {QStringLiteral("Stufe 1"), QStringLiteral("Stufe 3")},
         stageMissing,
         {}},
        // The file id is not read from a stage-design file; a placement
        // without "top" has top 0.
        {"pagesF/stage-merge.xml",
         sequenceMissing,
         QString(),
         {},
         QString(),
         {{QStringLiteral("stage 1"), 2875.25}, {QStringLiteral("stage 2"), 0.0}}},
        // The nodes are looked up from the root only.
        {"pagesF/no-merge-node.xml", sequenceMissing, QString(), {}, stageMissing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        DataBase db;
        load(db, projecttest::fixture(QString::fromLatin1(c.fixture)));
        Param0SimSequence sequences;
        EXPECT_EQ(c.sequenceResult, db.populateSimSequenceData(&sequences));
        // Holds after a failed lookup too, as the rows with a message pass through here as well.
        EXPECT_EQ(&db.root, db.currentNode());
        EXPECT_EQ(c.fileId, sequences.fileId);
        ASSERT_EQ(int(c.sequences.size()), sequences.simSequenceVect.size());
        for (std::size_t i = 0; i < c.sequences.size(); ++i)
            EXPECT_EQ(c.sequences[i], sequences.simSequenceVect[int(i)].name);

        db.enter(QStringLiteral("data")); // the reader starts from the root wherever the cursor is
        Param0StageDesign design;
        EXPECT_EQ(c.stageResult, db.populateStageDesignData(&design));
        EXPECT_EQ(&db.root, db.currentNode());
        EXPECT_TRUE(design.fileId.isEmpty());
        ASSERT_EQ(int(c.stages.size()), design.boreholeStageDesign.size());
        for (std::size_t i = 0; i < c.stages.size(); ++i) {
            const auto& p = design.boreholeStageDesign[int(i)];
            // The borehole is the same for both placements and so is no field of Case. Its umlaut
            // also checks that text beyond ASCII is decoded properly.
            EXPECT_EQ(QStringLiteral("Bohrung-Ä"), p.boreholeName);
            EXPECT_EQ(c.stages[i].first, p.stageMeasureDepth.stageName);
            EXPECT_EQ(c.stages[i].second, p.stageMeasureDepth.measuredDepth);
        }
    }
    // The first placement names its design, the second none.
    DataBase db;
    load(db, projecttest::fixture(QStringLiteral("pagesF/stage-merge.xml")));
    Param0StageDesign design;
    ASSERT_EQ(QString(), db.populateStageDesignData(&design));
    ASSERT_EQ(2, design.boreholeStageDesign.size());
    EXPECT_EQ(QStringLiteral("plug and perf"), design.boreholeStageDesign[0].stageMeasureDepth.stageDesignName);
    EXPECT_TRUE(design.boreholeStageDesign[1].stageMeasureDepth.stageDesignName.isEmpty());
}

// Covers the copy constructor and the assignment: a change made through one object must not show
// in the other.
TEST(ParametricStudyData, copiesAreDeep) {
    ParametricStudyData a;
    a.ppRun().jobName = QStringLiteral("a");
    ParametricStudyData b(a);
    b.ppRun().jobName = QStringLiteral("b");
    EXPECT_EQ(QStringLiteral("a"), a.ppRun().jobName);
    a = b;
    EXPECT_EQ(QStringLiteral("b"), a.ppRun().jobName);
    // Needed beside the name check: if the assignment shared the run instead of copying it, both
    // names would read "b" just the same.
    EXPECT_NE(&a.ppRun(), &b.ppRun());
}

// The partial trees of cut files (run under AddressSanitizer by the CI):
// what survives is read without a crash and each reader leaves the cursor
// where it found it (the merge readers on the root).
TEST(ParametricStudyPages, cutFilesKeepTheCursor) {
    for (const char* name : {"pagesF/parametric-study.xml", "pagesF/sequence-merge.xml", "pagesF/stage-merge.xml"}) {
        const QByteArray whole = projecttest::fixture(QString::fromLatin1(name));
        // Goes through every prefix, from the whole file down to the empty document, so the number
        // of parses grows with the size of the fixture.
        for (int cut = whole.size(); cut >= 0; --cut) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            DataBase db;
            // Parses straight into db rather than through load, which asserts success and would
            // stop at the first cut. The nodes written before the parser gave up stay in db.root.
            morvellattice::DbWriter writer(&db.root);
            morvellattice::XmlReader reader(writer);
            reader.parse(whole.left(cut));
            db.reset();
            if (db.enter(QStringLiteral("data"))) {
                Data* data = db.currentNode();
                ParametricStudyData study;
                // Nothing here catches a refused value, so a reader that threw on a half-read item
                // would fail the test. The messages are ignored, as they depend on where the cut
                // fell.
                db.populateParametricStudy(&study);
                EXPECT_EQ(data, db.currentNode());
            }
            Param0SimSequence sequences;
            Param0StageDesign design;
            // Run even when "data" is gone, since these readers look up their nodes from the root.
            db.populateSimSequenceData(&sequences);
            db.populateStageDesignData(&design);
            EXPECT_EQ(&db.root, db.currentNode());
        }
    }
}
