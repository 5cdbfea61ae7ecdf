// The post-processing of a batch step: the names of its files, the stamps
// of a batch's later steps, the peak-value table over a history container
// (golden), the parametric results of a post-processing folder, and the
// post-processing itself on the cube with a well after a short run.

#include "ExportTestSupport.h"

#include "exports/HistoryTable.h"
#include "exports/PostProcessBatch.h"

#include "history/IHistoryContainer.h"
#include "model/History.h"
#include "study/PostProcess.h"

#include <QDir>
#include <QTextStream>

#include <cmath>
#include <limits>
#include <vector>

using namespace morvellattice;

namespace {

// Records held in memory, read as the model's container reads them.
class Records : public IHistoryContainer {
public:
    // count_ is read from rows before rows is moved into rows_. Members are initialised in the
    // order of their declaration, so count_ must stay declared ahead of rows_, or it would be
    // taken from an emptied vector.
    Records(int width, std::vector<std::vector<double>> rows)
        : width_(width), count_(int32_t(rows.size())), rows_(std::move(rows)) {}
    // Both counts are returned by reference, so they have to be stored members; a value computed
    // on the spot would leave the caller with a dangling reference.
    const int32_t& numPerRecord() const override { return width_; }
    const int32_t& numRecords() const override { return count_; }
    void getRecord(int32_t index, double* buffer, uint32_t count) override {
        // A read with no buffer, a count other than the record width or an index past the end
        // returns without touching the buffer, so the caller sees whatever it held before.
        if (!buffer || int32_t(count) != width_ || index >= count_) return;
        for (int32_t k = 0; k < width_; ++k)
            buffer[k] = rows_[size_t(index)][size_t(k)];
    }

private:
    int32_t width_, count_;
    std::vector<std::vector<double>> rows_;
};

// Runs writePeakValues on a string and returns the text. The width is passed apart from the
// records so that a test can make the two disagree, and the labels are built from the column
// numbers, so column 2 is headed "h2". Records comes by value because getRecord() is not const and
// the callers pass temporaries.
QString peaks(Records records, int width, const std::vector<int>& columns, int kind, bool field, bool* ok = nullptr) {
    QString text;
    QTextStream out(&text);
    QStringList labels;
    for (int c : columns)
        labels << QStringLiteral("h%1").arg(c);
    const bool written = writePeakValues(out, records, width, labels, columns, kind, field);
    if (ok) *ok = written;
    out.flush();
    return text;
}

const double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(PostProcessNames, foldersBasesStampsAndPlainNames) {
    const QString base = PostProcessBatch::basePath("/runs", "case1");
    const struct {
        QString actual;
        const char* expected;
    } names[] = {
        {PostProcessBatch::folderPath("/runs"), "/runs/post_process/"},
        {PostProcessBatch::timedName(base, 3600.0, "_JointNormDisp.csv"),
         "/runs/post_process/case1_3600_JointNormDisp.csv"},
        {base + PostProcess::peakPressFilename(), "/runs/post_process/case1_peakPress.csv"},
        // the ending of the name goes in any case; the folder keeps its own
        {PostProcessBatch::basePath("/runs/set.xml", "Case.XML"), "/runs/set.xml/post_process/Case"},
        {PostProcessBatch::basePath("/runs", "a.xml.b"), "/runs/post_process/a.xml.b"},
        {PostProcessBatch::timeStamp(1234567.8), "1.23457e+06"},
        {PostProcessBatch::timeStamp(2.5), "2.5"},
        {PostProcessBatch::timeStamp(1200.0), "1200"},
    };
    for (const auto& n : names)
        EXPECT_EQ(QString::fromUtf8(n.expected), n.actual);

    // Spaces and letters beyond ASCII are allowed. Both kinds of slash are refused on every
    // platform, and so is ".." anywhere in the name, even inside "x..y", where it could not climb
    // out of a folder.
    const struct {
        const char* name;
        bool plain;
    } plain[] = {
        {"case1", true}, {"Süd 2.xml", true}, {"", false},     {".", false},     {"..", false},
        {"a/b", false},  {"a\\b", false},     {"x..y", false}, {"tab\t", false}, {"../case", false},
    };
    for (const auto& p : plain)
        EXPECT_EQ(p.plain, PostProcessBatch::isPlainName(QString::fromUtf8(p.name))) << p.name;
}

TEST(PostProcessNames, aNameAnEarlierStepTookGetsTheStepStamp) {
    PostProcessBatch batch;
    const QString peak = QStringLiteral("/r/post_process/c_peakPress.csv");
    EXPECT_EQ(peak, batch.claim(peak, "_peakPress.csv"));
    // the same name twice in one step is a clash
    EXPECT_EQ(QString(), batch.claim(peak, "_peakPress.csv"));
    ASSERT_EQ(1, batch.failures().size());
    EXPECT_TRUE(batch.failures()[0].contains("another post-processing file of this batch has that name"));

    // beginStep() takes an index counted from zero while the stamp counts from one, so index 1
    // yields "_step2". It clears the failures of the step before but keeps the claimed names,
    // which is why the next claim of the same peak file is stamped.
    batch.beginStep(1);
    EXPECT_TRUE(batch.failures().isEmpty());
    // The second argument tells claim() where the stamp goes: directly before that ending, so "c"
    // + "_step2" + "_peakPress.csv". A name that nobody took, like the timed one below, comes back
    // unchanged.
    EXPECT_EQ(QStringLiteral("/r/post_process/c_step2_peakPress.csv"), batch.claim(peak, "_peakPress.csv"));
    EXPECT_EQ(QStringLiteral("/r/post_process/c_0.2_mseis.csv"),
              batch.claim("/r/post_process/c_0.2_mseis.csv", "_mseis.csv"));
    batch.beginStep(2);
    EXPECT_EQ(QStringLiteral("/r/post_process/c_step3_peakPress.csv"), batch.claim(peak, "_peakPress.csv"));

    // a continued batch knows the names of the steps it does not run again
    PostProcess fluid;
    fluid.outputFluidElements = true;
    fluid.outputFluidElemFileName = QStringLiteral("elements.csv");
    // This batch starts at step index 1 without having run index 0. Reserving the fixed names of
    // the earlier step makes them count as taken, so the first claim here is already stamped.
    PostProcessBatch continued{1};
    for (const QString& f : PostProcessBatch::fixedTargets(fluid, "/r", "c.xml"))
        continued.reserve(f);
    EXPECT_EQ(QStringLiteral("/r/post_process/c_step2_fracArea.csv"),
              continued.claim("/r/post_process/c_fracArea.csv", "_fracArea.csv"));
    // With ".csv" as the ending the stamp lands after the whole base name, giving
    // "elements_step2.csv".
    EXPECT_EQ(QStringLiteral("/r/post_process/elements_step2.csv"),
              continued.claim("/r/post_process/elements.csv", ".csv"));
}

TEST(PeakValueTable, largestSampleOfEachChosenHistory) {
    const int pressure = History::ClusterPressure, rate = History::ClusterFlowRate, area = History::FractureArea;
    const struct Case {
        const char* name;
        std::vector<std::vector<double>> rows;
        std::vector<int> columns;
        int kind;
        bool field;
        const char* expected;
    } cases[] = {
        {"two of five definitions, no line end after the values",
         {{0.0, 1, 2, 3, 4, 5}, {1.0, 9, 1, 8, 1, 1}, {2.0, 3, 7, 1, 2, 0}},
         {2, 4},
         pressure,
         false,
         "h2,h4\n7,4"},
        {"6894757.29 Pa is about 1000 psi", {{0.0, 6894757.29}}, {1}, pressure, true, "h1\n1000"},
        {"1 m3/s is 377.389 bbl/min", {{0.0, 1.0}, {1.0, 0.5}}, {1}, rate, true, "h1\n377.389"},
        {"1 m2 is 10.7639 ft2", {{0.0, 1.0}}, {1}, area, true, "h1\n10.7639"},
        {"negative throughout: its own peak", {{0.0, -5.0}, {1.0, -3.0}, {2.0, -4.0}}, {1}, pressure, false, "h1\n-3"},
        {"zero throughout", {{0.0, 0.0}, {1.0, 0.0}}, {1}, pressure, false, "h1\n0"},
        {"a NaN sample is skipped", {{0.0, 2.0}, {1.0, notANumber}, {2.0, 1.0}}, {1}, pressure, false, "h1\n2"},
        {"no records: the labels alone", {}, {1, 2}, pressure, false, "h1,h2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty record list has no row to take the width from; 3 leaves room for columns 1 and
        // 2 next to column 0.
        const int width = c.rows.empty() ? 3 : int(c.rows[0].size());
        bool ok = false;
        EXPECT_EQ(QString::fromUtf8(c.expected), peaks(Records(width, c.rows), width, c.columns, c.kind, c.field, &ok));
        EXPECT_TRUE(ok);
    }
    // records of another width (definitions changed after the run): nothing written
    bool ok = true;
    // Three values per record against an expected width of 4 must give false and no text at all,
    // not even the labels. ok starts as true here, and as false in the loop above, so that each
    // result has to come from the call.
    EXPECT_EQ(QString(), peaks(Records(3, {{0.0, 1.0, 2.0}}), 4, {1}, pressure, false, &ok));
    EXPECT_FALSE(ok);

    // Column 1 peaks at 7.25e7 in the second record and column 2 at 6.75e7 in the third, so the
    // golden row mixes records; column 3 is not chosen and must not appear.
    const QString golden =
        peaks(Records(4, {{0.0, 2.5e6, 3.1e6, 0.0}, {0.5, 7.25e7, 6.5e7, 1.0}, {1.0, 7.0e7, 6.75e7, 2.0}}), 4, {1, 2},
              pressure, false);
    EXPECT_TRUE(exporttest::matchesGolden("peak-pressure.csv", golden));
}

TEST(ParamResults, thePeakFilesOfTheFolder) {
    using Files = std::vector<std::pair<const char*, const char*>>;
    const struct Case {
        const char* name;
        Files files;
        bool pressure, area;
        QStringList expected;
    } cases[] = {
        {"fracture areas only: one label line, every values line",
         {{"a1_fracArea.csv", "A,B\n1,2"}, {"b1_fracArea.csv", "A,B\n3,4"}, {"a1_peakPress.csv", "P\n9"}},
         false,
         true,
         {"Fracture area for clusters:", "A,B", "1,2", "3,4"}},
        {"both kinds, names in case-blind order",
         {{"B_peakPress.csv", "P\n8"}, {"a_PEAKPRESS.csv", "P\n7"}, {"c_fracArea.csv", "A\n5"}},
         true,
         true,
         {"Fracture area for clusters:", "A", "5", "Peak pressure for clusters:", "P", "7", "8"}},
        {"neither asked for", {{"a1_fracArea.csv", "A\n1"}}, false, false, {"No statistics found."}},
        {"no peak file", {{"notes.txt", "x"}, {"a_peakInjRate.csv", "R\n1"}}, true, true, {"No statistics found."}},
    };
    // The model is never built: the results are gathered from the files in the folder alone.
    exporttest::ExportModel m;
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a folder of its own through the counter, so files of an earlier case
        // cannot leak into the next one.
        SCOPED_TRACE(c.name);
        // the folder's own name says nothing of its files
        const QString folder = m.path(QStringLiteral("x_fracArea.csv_runs%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const auto& f : c.files) {
            QFile file(folder + "/" + f.first);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(f.second);
        }
        // "any.csv" is never created; the path only tells which folder to search.
        EXPECT_EQ(c.expected, m.kernel->createParamResults(folder + "/any.csv", c.pressure, c.area));
    }
}

using exporttest::PostProcessModel;

TEST(PostProcessExecute, everySwitchOffWritesThePeakFilesBehindAWaitNotice) {
    PostProcessModel m;
    m.run();
    // The whole list of notices is compared further down, so those left by the run have to go
    // first.
    m.output.notices.clear();
    PostProcessBatch batch;
    EXPECT_TRUE(m.kernel->postProcessExecute(PostProcess(), m.folder(), "Case1.XML", &batch))
        << batch.failures().join('\n').toStdString();
    const QStringList expected{m.file("Case1_peakPress.csv"), m.file("Case1_fracArea.csv"),
                               m.file("Case1_peakInjRate.csv")};
    EXPECT_EQ(expected, batch.writtenFiles());
    for (const QString& f : expected) {
        // text() takes a name relative to the model's directory, while the batch reports full
        // paths, so the directory is cut off the front.
        const QString text = m.text(QString(f).remove(m.dir.path() + "/"));
        // Exactly one line end means a label line and a values line with none after it, so the
        // peak tables hold values and not just labels.
        EXPECT_EQ(1, text.count('\n')) << f.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.endsWith('\n'));
    }
    EXPECT_EQ(QStringList({"Post-processing files are being created at: " + m.folder() + "/post_process/\n", ""}),
              m.output.notices);

    // the next step of the batch: its own names, the peak files stamped
    batch.beginStep(1);
    PostProcess asked;
    asked.outputPressure = true;
    asked.outputMicroseismicity = true;
    asked.outputHistories = true;
    EXPECT_TRUE(m.kernel->postProcessExecute(asked, m.folder(), "Case1.XML", &batch))
        << batch.failures().join('\n').toStdString();
    const QString t = PostProcessBatch::timeStamp(m.kernel->simulationTime());
    // The written files cover this step alone, in the order of writing. Names that carry the time
    // are new and stay as they are; only the three fixed peak names clash with the first step and
    // get "_step2".
    EXPECT_EQ(QStringList({m.file("Case1_" + t + "_pres.csv"), m.file("Case1_" + t + "_mseis.csv"),
                           m.file("Case1_" + t + "_history.csv"), m.file("Case1_step2_peakPress.csv"),
                           m.file("Case1_step2_fracArea.csv"), m.file("Case1_step2_peakInjRate.csv")}),
              batch.writtenFiles());
    for (const QString& f : batch.writtenFiles())
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
}

TEST(PostProcessExecute, aFileNotWrittenFailsTheStepAndLeavesTheEarlierFile) {
    PostProcessModel m;
    m.run();
    ASSERT_TRUE(m.kernel->postProcessExecute(PostProcess(), m.folder(), "c"));
    const QString peak = m.file("c_peakPress.csv");
    QFile earlier(peak);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    // The file is closed here so that the same QFile can be opened again after the failed step and
    // read what is then on disk.
    earlier.close();

    // a definition added after the run: the peak files are refused, not filled with start values
    History extra;
    // The run recorded four histories. Adding a fifth definition without running again makes the
    // definitions and the records disagree, which is what the peak files are refused for.
    extra.type = History::ClusterPressure;
    extra.clusterIndex = QStringLiteral("1-1-1");
    m.model.histories.push_back(extra);
    PostProcess asked;
    asked.outputFluidElements = true; // without a file name
    PostProcessBatch batch;
    m.output.warnings.clear();
    EXPECT_FALSE(m.kernel->postProcessExecute(asked, m.folder(), "c", &batch));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(before, earlier.readAll());
    // One failure is for the fluid-element export without a name and three are for the peak files.
    // The step goes on after the first failure, which is why all four are reported and the fluid
    // one comes first.
    EXPECT_EQ(4, batch.failures().size()) << batch.failures().join('\n').toStdString();
    EXPECT_TRUE(batch.failures()[0].contains("the step names no file")) << batch.failures()[0].toStdString();
    EXPECT_TRUE(batch.failures()[1].contains("The history definitions changed after the run: 5 histories defined, 4 "
                                             "recorded"))
        << batch.failures()[1].toStdString();
    EXPECT_EQ(1, m.output.warnings.filter("You must specify a file name when exporting fluid nodes").size());
    EXPECT_TRUE(batch.writtenFiles().isEmpty());
}

TEST(PostProcessExecute, namesFromTheProjectStayPlainNamesInTheFolder) {
    PostProcessModel m;
    m.run();
    PostProcess fluid;
    fluid.outputFluidElements = true;
    fluid.outputFluidElemFileName = QStringLiteral("../elements.csv");
    PostProcess grid;
    grid.outputMcUsingGrid = true;
    grid.outputMcGridGenerate = true;
    grid.gridFileName = QStringLiteral("/tmp/grid.cor");
    const struct Case {
        const char* name;
        PostProcess post;
        QString stepName;
        const char* refused;
    } cases[] = {
        {"a step name with a folder", PostProcess(), "../up", "the step's name '../up'"},
        {"a step name with a control character", PostProcess(), "a\nb", "the step's name 'a?b'"},
        {"a step name that is its ending alone", PostProcess(), ".xml", "the step's name '.xml'"},
        {"a fluid-element file outside the folder", fluid, "c", "the fluid-element file name '../elements.csv'"},
        {"a grid to generate elsewhere", grid, "c", "the name of the grid file to generate '/tmp/grid.cor'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostProcessBatch batch;
        EXPECT_FALSE(m.kernel->postProcessExecute(c.post, m.folder(), c.stepName, &batch));
        ASSERT_EQ(1, batch.failures().size());
        EXPECT_TRUE(batch.failures()[0].startsWith(QStringLiteral("Post-processing refused: %1 is not a plain file "
                                                                  "name")
                                                       .arg(QString::fromUtf8(c.refused))))
            << batch.failures()[0].toStdString();
        // The names are checked before anything is created: not even the output folder may exist
        // after a refusal. This also relies on every earlier case in the loop having been refused.
        EXPECT_FALSE(QDir(m.folder()).exists());
    }
}

TEST(PostProcessExecute, aGeneratedGridWithoutANameTakesTheTemporaryName) {
    PostProcessModel m;
    m.run();
    PostProcess grid;
    // gridFileName is left empty on purpose, which selects the "_temp-grid.cor" name. The grid is
    // written before the crack file that is mapped onto it, and the test fixes that order.
    grid.outputMcUsingGrid = true;
    grid.outputMcGridGenerate = true;
    grid.outputMcGridEdge = 0.5;
    grid.outputMcGridExtent = DCube(m.global()->extentMin(), m.global()->extentMax());
    PostProcessBatch batch;
    EXPECT_TRUE(m.kernel->postProcessExecute(grid, m.folder(), "g", &batch))
        << batch.failures().join('\n').toStdString();
    const QString t = PostProcessBatch::timeStamp(m.kernel->simulationTime());
    // The peak files are written as well, so only the first two entries are looked at and the
    // total is left open.
    ASSERT_GE(batch.writtenFiles().size(), 2);
    EXPECT_EQ(m.file("g_temp-grid.cor"), batch.writtenFiles()[0]);
    EXPECT_EQ(m.file("g_" + t + "_mc-grid.csv"), batch.writtenFiles()[1]);
    EXPECT_TRUE(m.output.informations.contains("Generating  external grid file " + m.file("g_temp-grid.cor") + "\n"));
}
