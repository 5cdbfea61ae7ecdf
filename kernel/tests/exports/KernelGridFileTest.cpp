// The export grid reader and the grid-file creation on a kernel with a
// model description: blocks read into centroids with their indices, the
// reader's failures, and grid files created over a box, layered by edge or
// by seams, read back.

#include "../core/KernelTestSupport.h"

#include "model/Seam.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

#include <cmath>

using namespace morvellattice;

namespace {

// Fixture around a kernel that gets its model description only in create(); read() works without
// one. Tests write a file with file() or create(), read it into cells and compare centroids and
// indices, while status keeps the signals with their progress values.
struct GridFiles : ::testing::Test, kerneltest::KernelScope {
    GridFiles() {
        model.height = 100.0;
        QObject::connect(kernel.get(), &Kernel::updateStatus,
                         [this](const QString& text, int value) { status << qMakePair(text, value); });
    }
    QString file(const QString& name, const QByteArray& text) {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path(name);
    }
    // The angle is in degrees, and field means that the file is in feet. Without a caller's flag,
    // a local one that stays false is passed.
    bool read(const QString& name, Kernel::ExportGridCells& cells, DVect3 origin = DVect3(0, 0, 0), double angle = 0.0,
              bool field = false, bool* cancel = nullptr) {
        bool own = false;
        return kernel->getExportGridCentroids(origin, angle, path(name), field, cells, cancel ? cancel : &own);
    }
    // extent is a reference because createGridFile() may widen it to whole edges, so a box needed
    // again must be copied first. The model is set here, so a check without a model has to call
    // the kernel directly.
    QString create(const QString& name, DCube& extent, double edge, bool bySeam = false, bool global = false,
                   bool* cancel = nullptr) {
        bool own = false;
        kernel->setModelData(&model);
        GridFileSettings settings;
        settings.edge = edge;
        settings.divideBySeam = bySeam;
        settings.globalCoordinates = global;
        return kernel->createGridFile(path(name), extent, settings, cancel ? cancel : &own);
    }
    QString lastStatus() const { return status.isEmpty() ? QString() : status.back().first; }
    // K counts from 1 at the top, so the highest K is the number of layers; no cells give 0.
    int maxK(const Kernel::ExportGridCells& cells) const {
        int k = 0;
        for (const auto& c : cells)
            k = std::max(k, c.second.z());
        return k;
    }

    ModelData model;
    QVector<QPair<QString, int>> status;
};

// One block: the box [x0, x1] x [y0, y1] x [z0, z1] as eight corners.
QByteArray block(int i, int j, int k, double x0, double y0, double z0, double x1, double y1, double z1,
                 const char* separator = " , ") {
    // arg() fills the lowest-numbered marker left, so the calls must stay in marker order: %7 is
    // y1 but %8 is y0, %9 is z0 and %10 is z1. The upper face comes first, and each face goes
    // round its corners: (x0, y1), (x1, y1), (x1, y0), (x0, y0).
    return QStringLiteral("C GRID BLOCK: I = %1%4J = %2%4K = %3\n"
                          "%5 %7 %10 %6 %7 %10\n%6 %8 %10 %5 %8 %10\n"
                          "%5 %7 %9 %6 %7 %9\n%6 %8 %9 %5 %8 %9\n")
        .arg(i)
        .arg(j)
        .arg(k)
        .arg(QLatin1String(separator))
        .arg(x0)
        .arg(x1)
        .arg(y1)
        .arg(y0)
        .arg(z0)
        .arg(z1)
        .toUtf8();
}

// The origin lies midway between the faces: z = -95 with thickness 2 gives faces at -94 and -96.
// The caller passes the new seam to model.seams, whose deleteAll() disposes of it.
Seam* horizontalSeam(double z, double thickness) {
    auto* seam = new Seam();
    seam->setSeamType(Seam::InfinitePlane);
    seam->setOrigin(DVect3(-50.0, 0.0, z));
    seam->setThickness(thickness);
    return seam;
}

} // namespace

TEST_F(GridFiles, blocksGiveCentroidsIndicesAndTheSummary) {
    // The title, five lines per block and one blank line make the 12 lines of the summary. The
    // second header uses ", " instead of " , " between its indices, and both forms must parse.
    file("grid.txt", "title line\n" + block(3, 2, 1, 100, 200, -10, 110, 210, 0) + "\n" +
                         block(1, 1, 2, 100, 200, -20, 110, 210, -10, ", "));
    Kernel::ExportGridCells cells;
    ASSERT_TRUE(read("grid.txt", cells, DVect3(100.0, 200.0, 0.0)));
    ASSERT_EQ(2u, cells.size());
    EXPECT_TRUE(cells.isInline());
    // Centre (105, 205, -5) less the origin (100, 200, 0). The indices come from the block's
    // header, not from its position in the file.
    EXPECT_EQ(DVect3(5.0, 5.0, -5.0), cells[0].first);
    EXPECT_EQ(IVect3(3, 2, 1), cells[0].second);
    EXPECT_EQ(DVect3(5.0, 5.0, -15.0), cells[1].first);
    EXPECT_EQ(IVect3(1, 1, 2), cells[1].second);
    // bounds of the raw corners, not of the centroids
    EXPECT_EQ(qMakePair(QStringLiteral("Finished parsing grid file %1. Read 12 lines. Created 2 zones\n"
                                       "From 100.000,200.000,-20.000 to 110.000,210.000,0.000")
                            .arg(path("grid.txt")),
                        100),
              status.back());
}

TEST_F(GridFiles, originAngleAndUnitsPlaceTheCentroids) {
    // block centred at (10, 0, -5) in file units
    file("one.txt", block(1, 1, 1, 5, -5, -10, 15, 5, 0));
    const double r = 30.0 * 0.017453292519943295;
    struct Case {
        const char* name;
        double angle;
        bool field;
        DVect3 expected;
    };
    // Feet are multiplied by 0.3048, so 10 becomes 3.048 and -5 becomes -1.524. A positive angle
    // turns anticlockwise about z: 30 degrees takes (10, 0) to about (8.66, 5).
    const Case cases[] = {
        {"unturned", 0.0, false, {10.0, 0.0, -5.0}},
        {"feet", 0.0, true, {3.048, 0.0, -1.524}},
        {"anticlockwise", 30.0, false, {10.0 * std::cos(r), 10.0 * std::sin(r), -5.0}},
        {"clockwise", -30.0, false, {10.0 * std::cos(r), -10.0 * std::sin(r), -5.0}},
    };
    for (const Case& c : cases) {
        Kernel::ExportGridCells cells;
        ASSERT_TRUE(read("one.txt", cells, DVect3(0, 0, 0), c.angle, c.field)) << c.name;
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(c.expected[a], cells[0].first[a], 1e-12) << c.name << " axis " << a;
    }
}

TEST_F(GridFiles, readerFailuresAreReported) {
    struct Case {
        const char* name;
        QByteArray text;
        QString expected; // %1 the file
        int progress;
    };
    const Case cases[] = {
        {"fewer than 4 bytes", "C G", "\tUnable to read from file '%1'.", 0},
        {"no block", "comment\nC grid BLOCK: I = 1 , J = 1 , K = 1\n1 2 3 4 5 6\n",
         "\tReached end of file. Unable to find pattern 'GRID BLOCK' on file %1.\n\t3 lines read", 100},
        {"comment inside a block",
         block(1, 1, 1, 0, 0, -1, 1, 1, 0) + "C GRID BLOCK: I = 2 , J = 1 , K = 1\n0 0 0 1 0 0\nC note\n",
         "\tError reading file %1, line 8. Expecting 6 values to populate 2 vertices.", 100},
        {"block cut off", "C GRID BLOCK: I = 2 , J = 1 , K = 1\n0 0 0 1 0 0\n",
         "\tError reading file %1, line 2. Expecting 6 values to populate 2 vertices.", 100},
    };
    for (const Case& c : cases) {
        const QString name = file(QStringLiteral("bad.txt"), c.text);
        Kernel::ExportGridCells cells;
        EXPECT_FALSE(read("bad.txt", cells)) << c.name;
        EXPECT_EQ(qMakePair(c.expected.arg(name), c.progress), status.back()) << c.name;
        // A block completed before the error stays in cells, so a false result does not mean an
        // empty list.
        EXPECT_EQ(QStringLiteral("comment inside a block") == QLatin1String(c.name) ? 1u : 0u, cells.size()) << c.name;
    }
    Kernel::ExportGridCells cells;
    EXPECT_FALSE(read("missing.txt", cells));
    EXPECT_EQ(QStringLiteral("\tUnable to read file '%1'. File does not exist.").arg(path("missing.txt")),
              lastStatus());
}

TEST_F(GridFiles, cancelStopsTheRead) {
    file("grid.txt", block(1, 1, 1, 0, 0, -1, 1, 1, 0));
    Kernel::ExportGridCells cells;
    bool cancel = true;
    EXPECT_FALSE(read("grid.txt", cells, DVect3(0, 0, 0), 0.0, false, &cancel));
    EXPECT_EQ(qMakePair(QStringLiteral("THE PROCESS WAS CANCELED BY USER!"), 0), status.back());
}

TEST_F(GridFiles, createdGridIsLayeredByEdgeAndReadsBack) {
    struct Case {
        const char* name;
        DCube extent;
        DCube widened;
        int zones, layers;
        double firstBottom; // z of the first block's lower corners
    };
    // Widening keeps the lower x and the upper y: 95 becomes 0 to 100 in x and -5 to 95 in y,
    // which gives 10 x 10 x 1 zones. With the top at 20 the first layer reaches down to -10, so a
    // height of 120 still makes 10 layers.
    const Case cases[] = {
        {"model box", {{-100, -50, -100}, {0, 50, 0}}, {{-100, -50, -100}, {0, 50, 0}}, 1000, 10, -10.0},
        {"widened to whole edges", {{0, 0, -10}, {95, 95, 0}}, {{0, -5, -10}, {100, 95, 0}}, 100, 1, -10.0},
        {"top above the surface", {{-10, -10, -100}, {0, 0, 20}}, {{-10, -10, -100}, {0, 0, 20}}, 10, 10, -10.0},
    };
    for (const Case& c : cases) {
        DCube extent = c.extent;
        EXPECT_EQ(QStringLiteral("\nFinished creating grid file"), create("made.txt", extent, 10.0)) << c.name;
        EXPECT_EQ(c.widened, extent) << c.name;
        Kernel::ExportGridCells cells;
        ASSERT_TRUE(read("made.txt", cells)) << c.name;
        EXPECT_EQ(size_t(c.zones), cells.size()) << c.name;
        EXPECT_EQ(c.layers, maxK(cells)) << c.name;
        // Centre of the first block, which lies at the low x, high y corner: (-95, 45, -5) for the
        // model box.
        const DVect3 top(c.widened.lower().x() + 5.0, c.widened.upper().y() - 5.0,
                         (std::min(c.widened.upper().z(), 0.0) + c.firstBottom) * 0.5);
        // With the top at 20 the formula gives z = -5, but the layer from 20 to -10 is centred at
        // 5; its corner lines are checked below instead.
        if (c.widened.upper().z() <= 0.0) {
            EXPECT_NEAR(0.0, (cells[0].first - top).mag(), 1e-9) << c.name;
        }
    }
    // Each case wrote over made.txt, so the last one is left to inspect.
    QFile made(path("made.txt"));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    // the top layer of the last case runs from 20 down to -10 as one zone
    EXPECT_TRUE(made.readLine().startsWith("C GRID BLOCK: I = 1 , J = 1 , K = 1"));
    EXPECT_EQ(QByteArray("-10.000   0.000   20.000   0.000   0.000   20.000\n"), made.readLine());
    made.readLine();
    EXPECT_EQ(QByteArray("-10.000   0.000   -10.000   0.000   0.000   -10.000\n"), made.readLine());
    // Points, not zones: 1 x 1 x 10 zones have 2 x 2 x 11 = 44 corners.
    EXPECT_TRUE(
        status.contains(qMakePair(QStringLiteral("Creating grid with 44 grid points. Started creating grid file"), 0)));
}

TEST_F(GridFiles, seamFacesNearTheTopOrTheLowestLevelBoundLayers) {
    struct Case {
        const char* name;
        double seamZ;
        int zones;
    };
    // box 100 deep, edge 10, seams 2 thick
    const Case cases[] = {
        {"seam in the middle: one layer", -50.0, 10},
        {"seam 5 above the lowest level: thin bottom layer", -95.0, 11},
    };
    for (const Case& c : cases) {
        model.seams.deleteAll();
        model.seams.push_back(horizontalSeam(c.seamZ, 2.0));
        // A single column of zones, so a cell's place in the list is K - 1 and the highest K
        // equals the number of zones.
        DCube extent({-10, -10, -100}, {0, 0, 0});
        EXPECT_EQ(QStringLiteral("\nFinished creating grid file"), create("seams.txt", extent, 10.0, true)) << c.name;
        Kernel::ExportGridCells cells;
        ASSERT_TRUE(read("seams.txt", cells)) << c.name;
        EXPECT_EQ(c.zones, maxK(cells)) << c.name;
    }
    // the thin bottom layer runs from the seam's lower face to the base
    Kernel::ExportGridCells cells;
    read("seams.txt", cells);
    // cells[10] is K = 11: the seam's lower face is at -96 and the base at -100, so the centre is
    // -98.
    EXPECT_NEAR(-98.0, cells[10].first.z(), 1e-9);
}

TEST_F(GridFiles, globalCoordinatesShiftAndTurnThePoints) {
    model.referencePoint = DVect3(1000.0, 2000.0, 0.0);
    model.azimuth = 90.0;
    DCube extent({-10, -10, -10}, {0, 0, 0});
    EXPECT_EQ(QStringLiteral("\nFinished creating grid file"), create("global.txt", extent, 10.0, false, true));
    Kernel::ExportGridCells cells;
    ASSERT_TRUE(read("global.txt", cells));
    ASSERT_EQ(1u, cells.size());
    // model centroid (-5, -5, -5) turned clockwise by 90 degrees about z, then shifted
    EXPECT_NEAR(1000.0 - 5.0, cells[0].first.x(), 1e-9);
    // Clockwise by 90 degrees takes (-5, -5) to (-5, 5); an anticlockwise turn would give (5, -5),
    // so the signs fix the direction.
    EXPECT_NEAR(2000.0 + 5.0, cells[0].first.y(), 1e-9);
    // read back with the model's origin and azimuth, the centroid is in the model frame again
    Kernel::ExportGridCells local;
    // The reader undoes the steps in reverse, first the origin and then the turn: (995, 2005) to
    // (-5, 5) to (-5, -5).
    ASSERT_TRUE(read("global.txt", local, model.referencePoint, model.azimuth));
    EXPECT_NEAR(0.0, (local[0].first - DVect3(-5.0, -5.0, -5.0)).mag(), 1e-9);
}

TEST_F(GridFiles, creationRefusalsAndCancels) {
    DCube box({-10, -10, -10}, {0, 0, 0});
    {
        bool none = false;
        DCube extent = box;
        // Must come before any create() on this kernel, which would set the model.
        EXPECT_EQ(QStringLiteral("You must have a model loaded first!"),
                  kernel->createGridFile(path("none.txt"), extent, GridFileSettings{10.0}, &none));
        EXPECT_FALSE(QFile::exists(path("none.txt")));
    }
    struct Case {
        const char* name;
        DCube extent;
        double edge;
        QString expected;
    };
    // An edge of 1e-4 would cut each side of 10 into 100000 parts. The last box is refused for x
    // alone, where both bounds are 0.
    const Case cases[] = {
        {"zero edge", box, 0.0, QStringLiteral("Grid edge must be greater than 0. Edge 0")},
        {"negative edge", box, -1.0, QStringLiteral("Grid edge must be greater than 0. Edge -1")},
        {"edge too small for the box", box, 1e-4, QStringLiteral("Grid edge 0.0001 is too small for the extent")},
        {"empty extent", DCube({0, 0, 0}, {0, 10, 10}), 10.0,
         QStringLiteral("Grid extent must have its upper bounds above its lower bounds")},
    };
    for (const Case& c : cases) {
        DCube extent = c.extent;
        EXPECT_EQ(c.expected, create("refused.txt", extent, c.edge)) << c.name;
        EXPECT_EQ(qMakePair(c.expected, 100), status.back()) << c.name;
        EXPECT_FALSE(QFile::exists(path("refused.txt"))) << c.name;
    }

    DCube extent = box;
    // the temporary folder itself cannot be opened as a file
    EXPECT_TRUE(create(QString(), extent, 10.0).startsWith(QStringLiteral("Failed to open file")));

    bool cancel = true;
    extent = box;
    EXPECT_EQ(QStringLiteral("THE PROCESS WAS CANCELED!"), create("cancel.txt", extent, 10.0, false, false, &cancel));
    EXPECT_FALSE(QFile::exists(path("cancel.txt")));

    // cancelled while writing: reported as cancelled, the previous file stays
    file("cancel.txt", "previous");
    // Lowered so that the call gets past the early check; the slot raises it again at the first
    // resetProgressBar signal. The connection stays, so a later create() with this flag could be
    // cancelled too.
    cancel = false;
    QObject::connect(kernel.get(), &Kernel::resetProgressBar, [&](int) { cancel = true; });
    extent = DCube({-30, -30, -10}, {0, 0, 0});
    EXPECT_EQ(QStringLiteral("Canceled by user"), create("cancel.txt", extent, 10.0, false, false, &cancel));
    QFile kept(path("cancel.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("previous"), kept.readAll());
}
