// The matrix flow exports on the cube with a well: the spring table's
// headers (golden) with one row per intact spring, flow rates zero unless
// matrix flow is on, cancellation; the grid table's mapped and missed
// cells, centroids in feet, and its refusal without a fluid network.

#include "ExportTestSupport.h"

#include "zones/IGrid.h"
#include "zones/IZone.h"

using namespace morvellattice;

// Runs the two matrix CSV exports, by spring and by grid cell, on a freshly built model per test
// and compares what lands in the file and in the status list. A test builds the model, changes
// options on it, calls the export with a cancel flag and then reads the file back. Units and the
// matrix flow switch are changed after build(), so the exports have to read them at the call. The
// status list keeps growing over calls, so checks on its front need it cleared first.
TEST(MatrixSpringExport, headersRowsAndFlowSwitch) {
    exporttest::ExportModel m;
    m.build();
    const int broken = m.openFluidSprings(3);
    const int64_t springs = m.lattice()->springCount();
    bool cancel = false;
    struct Case {
        bool field;
        bool matrixFlow;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        m.model.useFieldUnits = c.field;
        m.model.matrixFlowOption = c.matrixFlow;
        m.status.clear();
        m.kernel->exportMatrixCSVSprings(m.path("matrix.csv"), &cancel);
        const QString text = m.text("matrix.csv");
        EXPECT_TRUE(exporttest::matchesGolden(c.field ? "matrix-header-field.csv" : "matrix-header-si.csv",
                                              exporttest::head(text, 1)));
        // Drops the header, so rows[0] is the first data row.
        const QStringList rows = m.lines("matrix.csv").mid(1);
        EXPECT_EQ(springs - broken, rows.size());
        EXPECT_EQ(QStringLiteral("Finished exporting matrix. %1 intact springs exported\n").arg(springs - broken),
                  m.lastStatus());
        // Comparing two booleans checks both sides: the notice comes first when matrix flow is
        // off, and something else comes first when it is on.
        EXPECT_EQ(!c.matrixFlow, m.status.front().first.startsWith("Fluid flow and/or Matrix Flow are not active."));
        // the row of the first intact spring
        int64_t first = 0;
        // Broken springs get no row, so rows[0] belongs to the lowest intact index: with 0 and 1
        // broken, that is spring 2. The loop relies on at least one intact spring.
        while (m.lattice()->spring(first)->brokenState() != 0)
            ++first;
        const ISpring* s = m.lattice()->spring(first);
        const QStringList cols = rows[0].split(", ");
        ASSERT_EQ(8, cols.size());
        const DVect3 mid =
            (m.lattice()->nodePosition(s->end1(), c.field) + m.lattice()->nodePosition(s->end2(), c.field)) * 0.5;
        EXPECT_EQ(QString::number(mid.x(), 'g', 6), cols[0]);
        EXPECT_EQ(QString::number(s->end1()), cols[3]);
        EXPECT_EQ(QString::number(s->end2()), cols[4]);
        EXPECT_EQ(QString::number(s->matrixPressure(c.field), 'g', 6), cols[5]);
        // With matrix flow off the column must read 0, whatever rate the spring itself would
        // report.
        EXPECT_EQ(QString::number(c.matrixFlow ? s->matrixFlowRate(c.field) : 0.0, 'g', 6), cols[7]);
    }
}

TEST(MatrixSpringExport, allBrokenGivesTheHeaderOnlyAndCancelStopsAtAProgressPoint) {
    exporttest::ExportModel m;
    m.build();
    for (int64_t i = 0; i < m.lattice()->springCount(); ++i)
        const_cast<ISpring*>(m.lattice()->spring(i))->setBrokenState(1);
    bool cancel = false;
    m.kernel->exportMatrixCSVSprings(m.path("matrix.csv"), &cancel);
    EXPECT_EQ(1, m.lines("matrix.csv").size());
    EXPECT_EQ("Finished exporting matrix. 0 intact springs exported\n", m.lastStatus());
    // A smaller lattice may end before the flag is looked at, so the cancel part is skipped below
    // 10000 springs. The springs are still broken here, so the cancel must be noticed even when no
    // row is written.
    if (m.lattice()->springCount() >= 10000) {
        cancel = true;
        m.kernel->exportMatrixCSVSprings(m.path("matrix.csv"), &cancel);
        EXPECT_EQ("THE PROCESS WAS CANCELED BY USER!", m.lastStatus());
    }
}

TEST(MatrixGridExport, mappedAndMissedCellsInEachUnitSystem) {
    exporttest::ExportModel m;
    m.build();
    IGrid* grid = m.global()->getZoneGrid();
    if (grid->zoneCount() == 0) m.global()->buildZoneGrid(&m.model);
    ASSERT_GT(grid->zoneCount(), 0);
    const DVect3 inside = grid->zone(0)->extent().centre();
    bool cancel = false;
    struct Case {
        bool field;
        double scale; // centroid units per metre
    };
    // Cells are passed in model units: a centre at 0.5 m goes in as about 1.64 ft.
    for (const Case c : {Case{false, 1.0}, Case{true, 1.0 / 0.3048}}) {
        m.model.useFieldUnits = c.field;
        Kernel::ExportGridCells cells;
        cells.push_back(qMakePair(inside * c.scale, IVect3(1, 2, 3)));
        // Not scaled: read as metres or as feet, the point is hundreds of metres from the model
        // and counts as missed.
        cells.push_back(qMakePair(DVect3(1000.0, 0.0, -3000.0), IVect3(4, 5, 6)));
        m.kernel->exportMatrixCSVGrid(m.path("grid.csv"), cells, &cancel);
        EXPECT_EQ(QString(), m.kernel->exportFailure());
        const QString text = m.text("grid.csv");
        EXPECT_TRUE(exporttest::matchesGolden(c.field ? "matrix-grid-header-field.csv" : "matrix-grid-header-si.csv",
                                              exporttest::head(text, 1)));
        const QStringList rows = m.lines("grid.csv");
        // A missed cell leaves no row, so two cells give the header and one line.
        ASSERT_EQ(2, rows.size());
        EXPECT_TRUE(rows[1].startsWith("1,2,3,")) << rows[1].toStdString();
        EXPECT_EQ(7, rows[1].split(',').size());
        EXPECT_EQ(qMakePair(QStringLiteral("\tTotal points on grid: 2.\n\tPoints mapped         1.\n\tPoints Missed:  "
                                           "      1.\nFinished exporting matrix\n"),
                            2),
                  m.status.back());
        // a cancel at the first progress point keeps the header alone
        cancel = true;
        m.kernel->exportMatrixCSVGrid(m.path("grid.csv"), cells, &cancel);
        // Cleared for the next pass, which would otherwise start cancelled.
        cancel = false;
        EXPECT_EQ("THE PROCESS WAS CANCELED BY USER!", m.lastStatus());
        EXPECT_EQ(1, m.lines("grid.csv").size());
        EXPECT_EQ("the export was cancelled", m.kernel->exportFailure());
    }
}

TEST(MatrixGridExport, refusesWithoutAFluidNetwork) {
    exporttest::ExportModel m;
    // Set before build(), since the refusal depends on what initialisation creates.
    m.model.fluidFlowOption = false;
    m.build();
    bool cancel = false;
    m.kernel->exportMatrixCSVGrid(m.path("grid.csv"), Kernel::ExportGridCells(), &cancel);
    EXPECT_EQ("Unable to find 'Fluid Joint Container'.\nMake sure that you have Fluid Option ON.", m.lastStatus());
    EXPECT_EQ(QString(), m.text("grid.csv"));
}
