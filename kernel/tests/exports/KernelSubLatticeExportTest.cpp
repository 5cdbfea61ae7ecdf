// The sub-lattice exports on a kernel's model with a hand-placed sub-lattice
// of three zones: whole files in both unit systems (golden), a spring listed
// by two zones written once, position ids from the midpoint in metres, the
// zone range rules and the exports without a sub-lattice.

#include "SubLatticeExportModel.h"

#include "events/PositionId.h"

#include <QFile>

#include <algorithm>

using namespace morvellattice;

using exporttest::SubLatticeExportModel;

TEST(SubLatticeExport, wholeFilesInBothUnitSystems) {
    SubLatticeExportModel m;
    m.attach();
    for (bool field : {false, true}) {
        m.useUnits(field);
        m.springs("springs.csv", 0, 3);
        m.nodes("nodes.csv");
        EXPECT_TRUE(
            exporttest::matchesGolden(field ? "sb-springs-field.csv" : "sb-springs-si.csv", m.text("springs.csv")));
        EXPECT_TRUE(exporttest::matchesGolden(field ? "sb-nodes-field.csv" : "sb-nodes-si.csv", m.text("nodes.csv")));
    }
    EXPECT_EQ(QStringList(), m.output.warnings);
}

// Rows by id: the spring of zones 0 and 2 once, under zone 2 (visited last);
// the flagged spring and the inactive zone's absent; the ids those of the
// midpoints in metres, the same under field units (the box then in feet).
TEST(SubLatticeExport, springRowsByMidpointIdOnceEach) {
    SubLatticeExportModel m;
    m.attach();
    const ModelData si = m.model;
    const auto idOf = [&](double fx) {
        return QString::number(PositionId::of(&si, m.lo + DVect3(fx, 0.5, 0.5) * m.s));
    };
    QStringList expected = {idOf(0.4), idOf(0.8), idOf(1.75)};
    std::sort(expected.begin(), expected.end(),
              [](const QString& a, const QString& b) { return a.toLongLong() < b.toLongLong(); });
    m.springs("si.csv", 0, 3);
    EXPECT_EQ(expected, m.ids("si.csv"));
    const QStringList shared = m.lines("si.csv").filter(", " + idOf(0.8));
    ASSERT_EQ(1, shared.size());
    EXPECT_TRUE(shared[0].startsWith("2, (")) << shared[0].toStdString();

    m.useUnits(true);
    m.springs("field.csv", 0, 3);
    EXPECT_EQ(expected, m.ids("field.csv"));

    // midpoints outside the model box have no id: a row each, first
    m.useUnits(false);
    m.model.width = m.model.length = m.model.height = 0.01;
    m.springs("outside.csv", 0, 3);
    EXPECT_EQ((QStringList{"-1", "-1", "-1", "-1"}), m.ids("outside.csv")) << "a-b and c-e, and b-c from zones 0 and 2";
}

TEST(SubLatticeExport, zoneRange) {
    struct Case {
        unsigned first, end;
        QStringList rowsOfZones; // zone index of each row, in row order
        QString warning;
    };
    SubLatticeExportModel m;
    m.attach();
    m.springs("all.csv", 0, 3);
    const QString full = m.lines("all.csv").join('\n');
    const Case cases[] = {
        {0, 0, {}, "2)Start Zone Index 0 must be less than End Zone Index 0"},
        {2, 1, {}, "2)Start Zone Index 2 must be less than End Zone Index 1"},
        {0, 1, {"0", "0"}, {}}, // zone 0 alone: a-b and b-c
        {0, 99, {}, {}},        // clamped to the three zones: the whole file
        {7, 99, {}, {}},        // beyond the grid: from zone 0, the whole file
        {1, 2, {}, {}},         // the inactive zone alone: the header
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1..%2").arg(c.first).arg(c.end).toStdString());
        m.output.warnings.clear();
        QFile::remove(m.path("range.csv"));
        m.springs("range.csv", c.first, c.end);
        if (!c.warning.isEmpty()) {
            EXPECT_EQ(QStringList{c.warning}, m.output.warnings);
            EXPECT_FALSE(QFile::exists(m.path("range.csv")));
            continue;
        }
        EXPECT_EQ(QStringList(), m.output.warnings);
        const QStringList rows = m.lines("range.csv");
        if (c.end >= 3) {
            EXPECT_EQ(full, rows.join('\n'));
        } else if (c.first == 1) {
            EXPECT_EQ(1, rows.size());
        } else {
            QStringList zones;
            for (const QString& row : rows.mid(1))
                zones << row.section(", ", 0, 0);
            EXPECT_EQ(c.rowsOfZones, zones);
        }
    }
}

TEST(SubLatticeExport, nodesOfActiveZonesOnceEach) {
    SubLatticeExportModel m;
    m.attach();
    m.nodes("nodes.csv");
    QStringList ids;
    for (const QString& row : m.lines("nodes.csv").mid(2))
        ids << row.section(", ", -1);
    EXPECT_EQ((QStringList{"0", "1", "2", "4"}), ids) << "node 3 lies in the inactive zone only";
}

TEST(SubLatticeExport, nothingWithoutAnActiveSubLattice) {
    SubLatticeExportModel m;
    m.attach();
    m.sub->active_ = false;
    m.springs("springs.csv", 0, 3);
    m.nodes("nodes.csv");
    EXPECT_FALSE(QFile::exists(m.path("springs.csv")));
    EXPECT_FALSE(QFile::exists(m.path("nodes.csv")));
    EXPECT_EQ(QStringList(), m.output.warnings);
}
