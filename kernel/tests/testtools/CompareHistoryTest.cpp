// The history comparison of a finished run against the histories it
// exported, the test-file format and its refusals, and the named tests.

#include "core/KernelTestSupport.h"

#include "core/IGlobal.h"
#include "core/Kernel.h"
#include "history/IHistoryContainer.h"
#include "model/ModelData.h"
#include "testtools/Test.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include <string>

using namespace morvellattice;

namespace {

// Each test makes its own object, with a kernel and file folder from KernelScope and a model
// described in the constructor, ready for runModel. Tests that need the state before a run simply
// do not call it.
struct HistoryRun : kerneltest::KernelScope {
    HistoryRun() { facadetest::describeCubeWithWell(model); }
    // A failed ASSERT leaves only this function, not the calling test, which then goes on without
    // a finished run.
    void runModel() {
        kernel->setModelData(&model);
        // The interval has to be set before the run starts, and the tests depend on several
        // samples: one reads two records and another needs at least three.
        kernel->setHistSamplingInterval(1);
        ASSERT_EQ(QString(), kernel->run(&model, mechanical(2e-4), {}));
    }
    // The file closes as the function returns, so its text is complete before the returned name is
    // used.
    QString write(const QString& name, const QString& text) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        f.write(text.toUtf8());
        return f.fileName();
    }
    // The failure text of compareHistory on a file of this text.
    std::string failure(const QString& text, QStringList& messages) {
        try {
            // The same file name is used on each call and overwritten, so messages that quote the
            // path can be compared with a fixed text. An empty result means that nothing was
            // thrown, even if messages were added.
            kernel->compareHistory(write(QStringLiteral("t.txt"), text), messages);
        } catch (const Exception& e) {
            return e.what();
        }
        return {};
    }
    ModelData model;
};

// One test per exported sample of history 1 (column 1 of the export).
QString testsFromExport(const QString& csv, double tolerance, int changedRow) {
    QFile f(csv);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QString tests = QStringLiteral("; index, time, expected, tolerance\n");
    QTextStream in(&f);
    in.readLine(); // header
    for (int row = 0; !in.atEnd(); ++row) {
        const QStringList cells = in.readLine().split(',');
        if (cells.size() < 2) continue;
        double value = cells[1].toDouble();
        // A shift of ten tolerances is clearly outside the allowed band. Rows count from 0 after
        // the header, so -1 changes none.
        if (row == changedRow) value += 10 * tolerance;
        // The export rounds times to 11 digits: the last one may lie just past
        // the last sample, so every time is taken a little earlier.
        const double time = cells[0].toDouble() * (1.0 - 1e-10);
        // Spaces, a tab and commas are mixed on purpose, as the reader has to take them all as
        // separators. With 17 digits a double survives the way through text unchanged.
        tests += QStringLiteral("1 %1,\t%2 , %3\n").arg(time, 0, 'g', 17).arg(value, 0, 'g', 17).arg(tolerance);
    }
    return tests;
}

TEST(CompareHistory, aRunPassesAgainstItsExportAndFailsOneChangedValue) {
    HistoryRun r;
    r.runModel();
    bool cancel = false;
    const QString csv = r.path(QStringLiteral("h.csv"));
    r.kernel->exportHistory("Export", csv.toUtf8().constData(), 0.0, false, &cancel);
    const int records = const_cast<IGlobal*>(r.kernel->getGlobal())->getHistories()->numRecords();
    // The second comparison changes row 2, which exists only if there are at least three records.
    ASSERT_GT(records, 2);

    // The export keeps 11 significant digits of velocities below 1e-2 m/s.
    constexpr double tolerance = 1e-10;
    QStringList messages;
    r.kernel->compareHistory(r.write(QStringLiteral("pass.txt"), testsFromExport(csv, tolerance, -1)), messages);
    EXPECT_EQ(QStringList(), messages) << messages.join('\n').toStdString();

    // The list is still empty from the passing comparison, so the single message belongs to the
    // changed row. A value out of tolerance is reported there and not thrown.
    r.kernel->compareHistory(r.write(QStringLiteral("fail.txt"), testsFromExport(csv, tolerance, 2)), messages);
    ASSERT_EQ(1, messages.size());
    EXPECT_TRUE(messages[0].startsWith("Fail to compare. History record id = 1, Time ")) << messages[0].toStdString();
}

TEST(CompareHistory, interpolatesBetweenSamplesAndReportsTimesOutsideThem) {
    HistoryRun r;
    r.runModel();
    IHistoryContainer* h = const_cast<IGlobal*>(r.kernel->getGlobal())->getHistories();
    const int n = h->numPerRecord();
    // A record holds the time in slot 0 and history 1 in slot 1, so the time counts towards n.
    std::vector<double> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    h->getRecord(0, a.data(), uint32_t(n));
    h->getRecord(1, b.data(), uint32_t(n));
    // Halfway between two samples linear interpolation gives the mean of both values, which makes
    // the expected number independent of the code under test.
    const double mid = 0.5 * (a[0] + b[0]);
    const double midValue = 0.5 * (a[1] + b[1]);
    QStringList messages;
    // The three lines hit a sample exactly, fall between two samples and lie beyond the last one.
    // The last gives a message only, so the call still counts as passed.
    const QString tests = QStringLiteral("1 %1 %2 1e-14\n1,%3,%4,1e-14\n1 1000 0 1\n")
                              .arg(b[0], 0, 'g', 17)
                              .arg(b[1], 0, 'g', 17)
                              .arg(mid, 0, 'g', 17)
                              .arg(midValue, 0, 'g', 17);
    EXPECT_EQ("", r.failure(tests, messages));
    EXPECT_EQ(QStringList{"Time interval not found for test History record id = 1, Time 1000, Expected Value 0, "
                          "Tol 1"},
              messages);
    // With the time in slot 0 the last usable index is n - 1, so n itself is the smallest one
    // refused. One arg call fills both places marked %1.
    EXPECT_EQ(QStringLiteral("Unable to run test. History index %1 is greater that the entries per record (%1)!")
                  .arg(n)
                  .toStdString(),
              r.failure(QStringLiteral("%1 0 0 1\n").arg(n), messages));
}

TEST(CompareHistory, refusesFilesItCannotUseAndRunsWithoutHistories) {
    HistoryRun r;
    struct Case {
        QString text;
        std::string failure;
    };
    const QString file = r.path(QStringLiteral("t.txt"));
    // No run has taken place, yet the faulty files fail with their own messages, so the text is
    // checked before the run's data is looked for. Only the last case, a well-formed line, gets as
    // far as the missing data. Line numbers in the messages start at 1.
    const Case cases[] = {
        {"\n1 0 0 1\n", "Unable to run test. No history data provided for testing"},
        {"; only a comment\n", "Unable to run test. No history data provided for testing"},
        {"1 0 0 1\n1 0 0\n1 0 0 1\n",
         QStringLiteral("Test file %1 has a invalid format. Expected 4 tokens, line 2 has 3 tokens")
             .arg(file)
             .toStdString()},
        {"1 0 0 1 5", QStringLiteral("Test file %1 has a invalid format. Expected 4 tokens, line 1 has 5 tokens")
                          .arg(file)
                          .toStdString()},
        {"1 zero 0 1\n", QStringLiteral("Test file %1 has a invalid format. Token 2 of line 1 is not a number: 'zero'")
                             .arg(file)
                             .toStdString()},
        {"-1 0 0 1\n", "Unable to run test. History index -1 on line 1 is negative!"},
        {"1 0 0 1\n", "Unable to run test. Global data was not generated (the simulation probably failed to run)!"},
    };
    for (const Case& c : cases) {
        QStringList messages;
        EXPECT_EQ(c.failure, r.failure(c.text, messages)) << c.text.toStdString();
        // A refused file must add no comparison messages, so a caller can tell a refusal from a
        // failed test.
        EXPECT_TRUE(messages.isEmpty());
    }
    QStringList messages;
    EXPECT_THROW(r.kernel->compareHistory(r.path(QStringLiteral("absent.txt")), messages), Exception);
}

TEST(NamedTests, averageApertureNeedsAModelAndOtherNamesGiveNothing) {
    HistoryRun r;
    morvellattice::Test t;
    // The missing simulation is reported as the returned text and not as an exception.
    EXPECT_EQ(QStringLiteral("You need to start a simulation before running this tool."),
              t.test(QStringLiteral("average aperture"), &r.model));
    // Names are compared with their case: the capital A makes this an unknown name, which gives an
    // empty text even before a run.
    EXPECT_EQ(QString(), t.test(QStringLiteral("Average aperture"), &r.model));
    r.runModel();
    // The model object is the same as before; it is the finished run that turns the refusal into
    // an empty result.
    EXPECT_EQ(QString(), t.test(QStringLiteral("average aperture"), &r.model));
}

} // namespace
