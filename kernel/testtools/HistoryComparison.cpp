// Sampled histories of a finished run checked against a test file: one test
// per line (history index, time, expected value, tolerance), the value at
// the test time interpolated linearly between the two samples around it.

#include "testtools/HistoryComparison.h"

#include "core/IGlobal.h"
#include "cycle/LatticeInterface.h"
#include "history/IHistoryContainer.h"

#include "gorsk/Exception.h"
#include "gorsk/Format.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>
#include <vector>

namespace morvellattice {

namespace {

// One line of the test file. The index selects a value within a history record; place 0 of each
// record is its time.
struct HistoryTest {
    int index = 0;
    double time = 0.0;
    double expected = 0.0;
    double tolerance = 0.0;
};

// Samples whose times differ by no more than this count as simultaneous, which keeps the
// interpolation from dividing by zero.
constexpr double sameTime = 2.220446049250313e-16;

// The tests of the file in file order; an empty line ends them.
std::vector<HistoryTest> readTests(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) throw Exception("Unable to open test file %1.", fileName);
    QTextStream in(&file);
    in.setCodec("UTF-8");
    // A run of blanks and commas acts as one separator, so "3, 0.5 2,0.01" gives four tokens.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    std::vector<HistoryTest> tests;
    // The counter also advances on skipped lines, so messages quote the line's true place in the
    // file.
    for (int line = 1; !in.atEnd(); ++line) {
        const QStringList tokens = in.readLine().split(separators, Qt::SkipEmptyParts);
        if (tokens.isEmpty()) break;
        // The line is skipped only when the semicolon stands alone as the first token.
        if (tokens.first() == QLatin1String(";")) continue;
        if (tokens.size() != 4)
            throw Exception("Test file %1 has a invalid format. Expected 4 tokens, line %2 has %3 tokens", fileName,
                            line, tokens.size());
        HistoryTest t;
        bool ok[4] = {false, false, false, false};
        t.index = tokens[0].toInt(&ok[0]);
        t.time = tokens[1].toDouble(&ok[1]);
        t.expected = tokens[2].toDouble(&ok[2]);
        t.tolerance = tokens[3].toDouble(&ok[3]);
        for (int k = 0; k < 4; ++k)
            if (!ok[k])
                throw Exception("Test file %1 has a invalid format. Token %2 of line %3 is not a number: '%4'",
                                fileName, k + 1, line, tokens[k]);
        // The upper limit depends on the model's record size and is checked in run().
        if (t.index < 0) throw Exception("Unable to run test. History index %1 on line %2 is negative!", t.index, line);
        tests.push_back(t);
    }
    return tests;
}

} // namespace

// Input that cannot be tested throws, while a failed comparison adds a message and the remaining
// tests go on.
void HistoryComparison::run(IGlobal* model, const QString& fileName, QStringList& messages) {
    const std::vector<HistoryTest> tests = readTests(fileName);
    if (tests.empty()) throw Exception("Unable to run test. No history data provided for testing");

    if (!model)
        throw Exception("Unable to run test. Global data was not generated (the simulation probably failed to run)!");
    IHistoryContainer* histories = model->getHistories();
    if (!histories)
        throw Exception("Unable to run test. History data was not generated (make sure that model setup has history "
                        "records created)!");
    const int32_t perRecord = histories->numPerRecord();
    if (perRecord <= 0)
        throw Exception("Unable to run test. Number of history entries per record is zero (make sure that model "
                        "setup has history records created)!");
    const int32_t records = histories->numRecords();

    std::vector<double> previous(size_t(perRecord), 0.0), current(size_t(perRecord), 0.0);
    for (const HistoryTest& t : tests) {
        if (t.index >= perRecord)
            throw Exception("Unable to run test. History index %1 is greater that the entries per record (%2)!",
                            t.index, perRecord);
        // Every test walks the samples from the first; before it the previous
        // sample is all zero.
        std::fill(previous.begin(), previous.end(), 0.0);
        // The loop copies current into previous before the first read, so this zero fill is what
        // makes the start sample zero.
        std::fill(current.begin(), current.end(), 0.0);
        bool found = false;
        for (int32_t i = 0; i < records && !found; ++i) {
            // The copy has to come before getRecord() overwrites the buffer.
            previous = current;
            histories->getRecord(i, current.data(), uint32_t(perRecord));
            const double t0 = previous[0], t1 = current[0];
            // Both ends belong to the interval, and the first match wins: with samples at 1, 2 and
            // 3, time 2 is taken from 1 to 2 with factor 1.
            if (t.time < t0 || t.time > t1) continue;
            found = true;
            // For example, time 1.5 between samples at 1 and 3 gives 0.25; with values 10 and 18
            // the result is 12.
            const double factor = std::fabs(t1 - t0) <= sameTime ? 1.0 : (t.time - t0) / (t1 - t0);
            const size_t k = size_t(t.index);
            const double value = previous[k] + factor * (current[k] - previous[k]);
            // A difference equal to the tolerance still passes.
            if (std::fabs(t.expected - value) > t.tolerance)
                messages << qformatPercent("Fail to compare. History record id = %1, Time %2, Expected Value %3, "
                                           "Tol %4, Value %5",
                                           t.index, t.time, t.expected, t.tolerance, value);
        }
        // Reached when the time lies outside the samples, and for every test when there are no
        // records.
        if (!found)
            messages << qformatPercent("Time interval not found for test %1",
                                       qformatPercent("History record id = %1, Time %2, Expected Value %3, Tol %4",
                                                      t.index, t.time, t.expected, t.tolerance));
    }
}

} // namespace morvellattice
