// The microcrack export on an export grid, on the cube with a well whose
// fluid springs are all broken and open and a zone grid of 2 x 2 x 2 zones: the four
// layouts against golden files, the zone values per cell, missed cells,
// the connectivity threshold, field units, cancel and the refusals.

#include "../core/KernelTestSupport.h"
#include "ExportGolden.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"
#include "zones/IGrid.h"
#include "zones/IZoneData.h"
#include "zones/IZoneExport.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

using namespace morvellattice;

namespace {

// Checks the microcrack export that looks up a zone for each given cell and writes that zone's
// values. The fixture sets the zone size before build(), which initialises the kernel and then
// breaks and opens the fluid springs so that the values are not zero. Tests add cells to a shared
// list, export, and read the file and the recorded messages back. The list and the messages pile
// up within a test, so repeated exports clear the cells and look at the end of the messages.
struct GridExport : ::testing::Test, kerneltest::KernelScope {
    GridExport() {
        facadetest::describeCubeWithWell(model);
        model.gridEdge = 0.5; // zones of 0.5 m
        QObject::connect(kernel.get(), &Kernel::updateStatus,
                         [this](const QString& text, int value) { status << qMakePair(text, value); });
    }
    void build() {
        kernel->setModelData(&model);
        ASSERT_EQ(QString(), kernel->init(&model, false, {}));
        ILattice* lattice = const_cast<IGlobal*>(kernel->getGlobal())->getLattice();
        for (int64_t i = 0; i < lattice->springCount(); ++i) {
            ISpring* s = const_cast<ISpring*>(lattice->spring(i));
            // Breaks exactly the springs that have a fluid element, so no broken spring is left
            // without one.
            s->setBrokenState(s->fluidElement() ? 1 : 0);
        }
        // open elements, so that the cubic law gives a permeability
        if (const IFJointContainer* joints = const_cast<IGlobal*>(kernel->getGlobal())->getFluidJoints())
            for (uint64_t i = 0; i < joints->getNumberFJoints(); ++i)
                const_cast<IFJoint*>(joints->getFJoint(i))->setAperture(1e-4);
    }
    // Cells in model units (m, or ft with field units).
    void exportTo(const QString& name, bool ijk, double threshold = 0.0, bool* cancel = nullptr) {
        bool own = false;
        // The settings go in by position; the threshold and the choice between cell indices and
        // centroids are the two that vary between tests.
        kernel->exportMicrocrackGridTable(path(name), cells, {false, -1.0, false, threshold, true, ijk, false},
                                          cancel ? cancel : &own);
    }
    // Opened without text mode, so the golden comparison sees the bytes as written. A missing file
    // reads as empty.
    QByteArray content(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The header is entry 0, so the first mapped cell is entry 1.
    QStringList rows(const QString& name) const {
        return QString::fromUtf8(content(name)).split('\n', Qt::SkipEmptyParts);
    }
    void addCell(DVect3 at, IVect3 ijk) { cells.push_back(qMakePair(at, ijk)); }
    // Positions are in metres and unit is the number of metres per model unit: with 0.3048, -0.25
    // m is passed as about -0.82 ft, and the same zones are hit in both systems.
    void standardCells(double unit = 1.0) {
        addCell(DVect3(-0.25, -0.25, -0.25) / unit, IVect3(2, 1, 1));
        addCell(DVect3(-0.3, -0.2, -0.3) / unit, IVect3(2, 1, 2)); // same zone
        addCell(DVect3(5.0, 5.0, 5.0) / unit, IVect3(9, 9, 9));    // outside the zone grid
        addCell(DVect3(-0.75, 0.25, -0.75) / unit, IVect3(1, 2, 2));
    }
    QString lastStatus() const { return status.isEmpty() ? QString() : status.back().first; }

    ModelData model;
    Kernel::ExportGridCells cells;
    QVector<QPair<QString, int>> status;
};

// Matches standardCells(): four cells, of which the one at (5, 5, 5) m is missed.
const char* const summary =
    "\tTotal points on grid: 4.\n\tPoints mapped         3.\n\tPoints Missed:        1.\nFinished exporting "
    "microcracks\n";

} // namespace

TEST_F(GridExport, layoutsAndUnitsMatchGolden) {
    build();
    struct Case {
        const char* golden;
        bool field, ijk;
    };
    const Case cases[] = {
        {"microcrack-grid-centroid-si.csv", false, false},
        {"microcrack-grid-centroid-field.csv", true, false},
        {"microcrack-grid-ijk-si.csv", false, true},
        {"microcrack-grid-ijk-field.csv", true, true},
    };
    for (const Case& c : cases) {
        model.useFieldUnits = c.field;
        // Without this the second case would export eight cells and the counts would no longer
        // fit.
        cells.clear();
        standardCells(c.field ? 0.3048 : 1.0);
        exportTo(QStringLiteral("grid.csv"), c.ijk);
        EXPECT_EQ(qMakePair(QString::fromLatin1(summary), 4), status.back()) << c.golden;
        EXPECT_TRUE(exporttest::matchesGolden(c.golden, content(QStringLiteral("grid.csv")))) << c.golden;
        const QStringList lines = rows(QStringLiteral("grid.csv"));
        // The header and three mapped cells; the missed cell leaves no line.
        ASSERT_EQ(4, lines.size()) << c.golden;
        for (const QString& line : lines)
            EXPECT_EQ(c.ijk ? 18 : 7, line.split(',').size()) << c.golden << ": " << line.toStdString();
        // two cells of one zone: the same values, only the place differs
        EXPECT_EQ(lines[1].section(',', 3), lines[2].section(',', 3)) << c.golden;
    }
    model.useFieldUnits = false;
}

TEST_F(GridExport, valuesAreTheZoneDataPerVolume) {
    build();
    model.useFieldUnits = true;
    standardCells(0.3048);
    exportTo(QStringLiteral("grid.csv"), true);
    IGrid* grid = const_cast<IGlobal*>(kernel->getGlobal())->getZoneGrid();
    // The zone grid is asked in metres although field units are on, whereas the exported cells
    // were given in feet. The cast gives access to fractureData() and is null for a zone of
    // another type.
    const auto* zone = dynamic_cast<IZoneExport*>(grid->zone(grid->locateZone(DVect3(-0.25, -0.25, -0.25))));
    ASSERT_NE(nullptr, zone);
    const IZoneData* data = const_cast<IZoneExport*>(zone)->fractureData(
        const_cast<IGlobal*>(kernel->getGlobal())->getLattice(), true, false, nullptr, false, false, false);
    // Ensures there is something to compare; a zone without cracks could match on zeros.
    ASSERT_GT(data->crackNumber(), 0);
    // A zone edge of 0.5 m gives 0.5 * 0.5 * 0.5.
    const double volume = 0.125; // m3
    const QStringList row = rows(QStringLiteral("grid.csv"))[1].split(',');
    // The tolerance is relative to the printed number, which has been rounded to text.
    EXPECT_NEAR(data->fractureVolume() / volume, row[3].toDouble(), 1e-6 * row[3].toDouble());
    EXPECT_NEAR(data->permeabilitySum().xx() * 1.013249966e15 / volume, row[4].toDouble(),
                1e-5 * std::fabs(row[4].toDouble()));
    // The small constant keeps the tolerance above zero when the pressure is 0.
    EXPECT_NEAR(data->meanMatrixPressure(true), row[13].toDouble(), 1e-5 * std::fabs(row[13].toDouble()) + 1e-9);
    // A count, compared as text and not divided by the volume like the columns above.
    EXPECT_EQ(QString::number(data->modelStateCountSum()), row[17]);
    model.useFieldUnits = false;
}

TEST_F(GridExport, thresholdAndModelBoxGiveEmptyRows) {
    build();
    addCell(DVect3(-0.25, -0.25, -0.25), IVect3(1, 2, 3));
    // The threshold is far above the zone's connectivity. The cell is still mapped, so it keeps
    // its row with zeros and placeholder texts, unlike a missed cell, which has none.
    exportTo(QStringLiteral("ijk.csv"), true, 1e9);
    EXPECT_EQ(QStringLiteral("1,2,3,0,0,0,0,0,0,0,0,0,0,0,0,\"NO\",\"N/A\",\"N/A\""),
              rows(QStringLiteral("ijk.csv"))[1]);
    exportTo(QStringLiteral("centroid.csv"), false, 1e9);
    EXPECT_EQ(QStringLiteral("-2.500000e-01,-2.500000e-01,-2.500000e-01,0,0,0,0"),
              rows(QStringLiteral("centroid.csv"))[1]);
}

TEST_F(GridExport, cancelEndsWithTheErrorText) {
    build();
    standardCells();
    bool cancel = true;
    exportTo(QStringLiteral("grid.csv"), false, 0.0, &cancel);
    // Guards the index size() - 2 below.
    ASSERT_GE(status.size(), 2);
    // Two messages end the run, in this order: the cancel itself, then the general error of this
    // export.
    EXPECT_EQ(qMakePair(QStringLiteral("THE PROCESS WAS CANCELED BY USER!"), 0), status[status.size() - 2]);
    EXPECT_EQ(qMakePair(QStringLiteral("Error processing sub-lattice microcrack export"), 0), status.back());
    EXPECT_EQ(1, rows(QStringLiteral("grid.csv")).size()); // the header stays
}

TEST_F(GridExport, refusals) {
    standardCells();
    // Runs before build(), so there is no global data yet, and no file may be created.
    exportTo(QStringLiteral("none.csv"), false);
    EXPECT_EQ(QStringLiteral("Unable to find 'Global Model Data'.\nDid you run a simulation?"), lastStatus());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("none.csv"))));

    // Must precede build(), which then runs without a fluid network and skips opening the joints.
    model.fluidFlowOption = false;
    build();
    exportTo(QStringLiteral("dry.csv"), false);
    EXPECT_EQ(QStringLiteral("Unable to find 'Fluid Joint Container'.\nMake sure that you have Fluid Option ON."),
              lastStatus());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("dry.csv"))));
}
