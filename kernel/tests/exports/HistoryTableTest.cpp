// The history tables over a container of known records: column units by
// kind, the two table layouts (golden files in SI and field units), the
// start-time filter, stopping, and records of another width.

#include "exports/HistoryTable.h"
#include "ExportGolden.h"

#include "history/IHistoryContainer.h"
#include "model/History.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace morvellattice;

namespace {

// Records held in memory, read like the model's container.
class Records : public IHistoryContainer {
public:
    // The width and count are read from rows_, not from the moved-from argument, which works
    // because rows_ is declared first and so initialised first. The width is that of the first
    // row, so all rows must have the same length; no rows give 0.
    explicit Records(std::vector<std::vector<double>> rows)
        : rows_(std::move(rows)), width_(rows_.empty() ? 0 : static_cast<int32_t>(rows_[0].size())),
          count_(static_cast<int32_t>(rows_.size())) {}
    // The interface returns references, so the width and the count are kept as members for them to
    // refer to.
    const int32_t& numPerRecord() const override { return width_; }
    const int32_t& numRecords() const override { return count_; }
    // Reading is sequential: index 0 rewinds, and another index only steps to the next row,
    // whatever its value. A reader that asked for 0 and then 2 would get row 1, so a table that
    // skips rows must still read them. A null buffer, another width or an index past the end
    // leaves the buffer and the position as they were.
    void getRecord(int32_t index, double* buffer, uint32_t count) override {
        if (!buffer || static_cast<int32_t>(count) != width_ || index >= count_) return;
        next_ = index == 0 ? 0 : next_ + 1;
        for (int32_t j = 0; j < width_; ++j)
            buffer[j] = rows_[static_cast<size_t>(next_)][static_cast<size_t>(j)];
    }

private:
    std::vector<std::vector<double>> rows_;
    int32_t width_, count_;
    // Row delivered last. It starts at 0, so a first read at an index other than 0 would already
    // step on to row 1.
    int32_t next_ = 0;
};

// time, z velocity, temperature, cluster pressure, fluid time step, viscosity
Records sampleRecords() {
    return Records({{0.0, 1e-3, 100.0, 1.5e6, 6.0, 0.001},
                    {0.5, -2.5e-4, 20.0, 2.0e6, 12.0, 0.002},
                    {1.25, 0.0, -40.0, 1e7, 3.0, 0.0015}});
}
// One kind for each column after the time, in record order: five kinds for records six wide.
const std::vector<int> sampleKinds{History::ZVelocity, History::Temperature, History::ClusterPressure,
                                   History::FluidTimeStep, History::AverageViscosity};

// The names must stay in step with sampleKinds, since each gets the unit suffix of the kind at its
// place. The quotes around T1 are there to exercise the quoting of the header.
QStringList sampleLabels(bool field) {
    QStringList labels;
    const QStringList names{"z-velocity at W1", "temperature \"T1\"", "cluster W1-S1-1", "fluid step", "viscosity"};
    for (size_t j = 0; j < sampleKinds.size(); ++j)
        labels << names[static_cast<int>(j)] + historyColumnSuffix(sampleKinds[j], field);
    return labels;
}

} // namespace

TEST(HistoryColumnUnits, suffixAndFieldValueFollowTheKind) {
    struct Case {
        int kind;
        const char* si;
        const char* field;
        double value, shown;
    };
    // Expected field values are worked from the SI value: 100 C is 100 * 1.8 + 32 = 212 F, -40 is
    // the same in both scales, and 90 s is 1.5 min. Kinds 45 and 99, given as bare numbers, have
    // no suffix and keep their value.
    const Case cases[] = {
        {History::Temperature, " (C)", " (F)", 100.0, 212.0},
        {History::SinkTemperature, " (C)", " (F)", -40.0, -40.0},
        {History::XVelocity, " (m/s)", " (ft/s)", 1.0, 3.28084},
        {History::ClusterAverageFluidVelocity, "", "", 1.0, 3.28084},
        {History::MagDisplacement, " (m)", " (in)", 0.0254, 1.0},
        {History::ClusterPressure, " (Pa)", " (psi)", 6894.757, 0.0001450377438972831 * 6894.757},
        {History::ZZStress, " (Pa)", " (psi)", 1.0, 0.0001450377438972831},
        {History::ClusterFlowRate, " (m3/s)", " (Bbl/min)", 1.0, 377.38864623},
        {History::CalibrationForce, " (N)", " (lbf)", 1.0, 0.2248089},
        {History::TotalVolume, " (m3)", " (ft3)", 1.0, 35.31466672148859},
        {History::FractureArea, " (m2)", " (ft2)", 1.0, 10.76391041670972},
        {History::ThermalTime, " (sec)", " (min)", 90.0, 1.5},
        {History::MechanicalCycleTime, " (ms)", " (ms)", 7.0, 7.0},
        {History::AverageViscosity, "( Pa*s)", " (cP)", 0.001, 1.0},
        {History::StagePlacedProppant, " (kg)", " (lb)", 1.0, 2.20462262},
        {History::SinkTotalEnergy, " (J)", " (J)", 5.0, 5.0},
        {History::SinkProducedPower, " (W)", " (W)", 5.0, 5.0},
        {History::ImplicitIterations, "(#Interarions-Implicit)", "(#Interarions-Implicit)", 3.0, 3.0},
        {History::Cracks, "", "", 9.0, 9.0},
        {History::StageRelativeUnbalancedVolume, "", "", 0.5, 0.5},
        {45, "", "", 2.0, 2.0},
        {99, "", "", 2.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(QString(c.si), historyColumnSuffix(c.kind, false));
        EXPECT_EQ(QString(c.field), historyColumnSuffix(c.kind, true));
        // The SI value is compared exactly because it must come back untouched. The field value
        // gets a tolerance that grows with its size, about 3.8e-10 for 377.39, and stays at least
        // 1e-12 near zero.
        EXPECT_EQ(c.value, historyValueShown(c.kind, c.value, false));
        EXPECT_NEAR(c.shown, historyValueShown(c.kind, c.value, true), 1e-12 * (1.0 + std::abs(c.shown)));
    }
}

TEST(HistoryTable, fullTableMatchesItsGoldenFileInBothUnitSystems) {
    for (bool field : {false, true}) {
        SCOPED_TRACE(field);
        Records records = sampleRecords();
        QString text;
        QTextStream out(&text);
        // The null callback means nothing stops the run, so all three records are read and
        // counted.
        EXPECT_EQ(3, writeHistoryTable(out, records, sampleLabels(field), sampleKinds, field, 0.0, nullptr));
        out.flush();
        EXPECT_TRUE(exporttest::matchesGolden(field ? "history-full-field.csv" : "history-full-si.csv", text));
    }
}

TEST(HistoryTable, startTimeFiltersRowsAndKeepGoingStops) {
    Records records = sampleRecords();
    QString text;
    QTextStream out(&text);
    // a start between samples keeps the later ones; the count is of records read
    EXPECT_EQ(3, writeHistoryTable(out, records, sampleLabels(false), sampleKinds, false, 0.4, nullptr));
    out.flush();
    QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(3, lines.size());
    EXPECT_TRUE(lines[1].startsWith("5.0000000000e-01,")) << lines[1].toStdString();

    // a start above the last sample writes the header only
    text.clear();
    // The last sample is at 1.25, so no row qualifies, yet all three records are read and the
    // header is still written.
    EXPECT_EQ(3, writeHistoryTable(out, records, sampleLabels(false), sampleKinds, false, 2.0, nullptr));
    out.flush();
    EXPECT_EQ(1, text.count('\n'));
    // Labels are written in quotes, and a quote inside one is doubled, as CSV readers expect.
    EXPECT_TRUE(text.startsWith("Time (sec),\"z-velocity at W1 (m/s)\",\"temperature \"\"T1\"\" (C)\","));

    // stopped before record 1: the first row only
    text.clear();
    // The callback is asked with the index of the record about to be read: 0 goes on, 1 stops. One
    // record read gives a return of 1, and the header plus its row give two line breaks.
    EXPECT_EQ(
        1, writeHistoryTable(out, records, sampleLabels(false), sampleKinds, false, 0.0, [](int i) { return i < 1; }));
    out.flush();
    EXPECT_EQ(2, text.count('\n'));
}

TEST(HistoryTable, recordsOfAnotherWidthWriteNothing) {
    Records records = sampleRecords();
    QString text;
    QTextStream out(&text);
    const std::vector<int> fewer{History::ZVelocity, History::Temperature};
    // Two kinds plus the time call for records three wide, but these are six wide. The refusal
    // comes before the header, so the text stays empty; the -1 sets it apart from a run stopped at
    // 0 records.
    EXPECT_EQ(-1, writeHistoryTable(out, records, {"a", "b"}, fewer, false, 0.0, nullptr));
    // Here the caller states the width itself, and 3 does not match the 6 of the container.
    EXPECT_FALSE(writeHistoryColumns(out, records, 3, {"a"}, {1}, {History::ZVelocity}, false));
    out.flush();
    EXPECT_TRUE(text.isEmpty());
}

TEST(HistoryTable, chosenColumnsMatchTheirGoldenFileInBothUnitSystems) {
    for (bool field : {false, true}) {
        SCOPED_TRACE(field);
        Records records = sampleRecords();
        QString text;
        QTextStream out(&text);
        const QStringList labels{"W1-S1-1" + historyColumnSuffix(History::ClusterPressure, field),
                                 "temperature" + historyColumnSuffix(History::Temperature, field)};
        // The numbers are places in the record, with the time at 0, so 3 is the cluster pressure
        // and 2 the temperature. They are asked for against record order to show that the output
        // follows the request. Labels, places and kinds must run in step, because the kind decides
        // how a value is converted.
        EXPECT_TRUE(writeHistoryColumns(out, records, 6, labels, {3, 2},
                                        {History::ClusterPressure, History::Temperature}, field));
        out.flush();
        EXPECT_TRUE(exporttest::matchesGolden(field ? "history-columns-field.csv" : "history-columns-si.csv", text));
    }
}
