// The grid item over the shared fixture: the internal zone grid's boxes and
// their zones, the external grid file's blocks placed by position, rotation
// and conversion (the worked point), a refused file reported once and
// drawing nothing, no message without a file name, the mouse-over lines,
// the caption and the blocks (version 1 keeps conversion and rotation; a
// conversion outside the list is refused).

#include "PlanTarget.h"
#include "PlotItemFixture.h"

#include "scene/PlotItemGrid.h"

#include "support/EntityProbes.h"
#include "support/QtPrinters.h"

#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "zones/IGrid.h"
#include "zones/IZone.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// Drives the grid item from its two sources, the kernel's zone grid and a grid file written into a
// temporary directory, and checks what generate leaves in the polygons and records. Labels in the
// attribute list choose the source, and file settings take effect at the next generate. Mouse-over
// is simulated by a target that returns chosen object numbers in place of a real pick. Error texts
// go to a sink shared by the whole class, which the fixture installs before each test and removes
// afterwards.
struct PickedTarget : PlanTarget {
    QList<unsigned> picked;
    QList<unsigned> getPIndices() override { return picked; }
};

// Gives the item the object numbers from 100 up to, but not including, 100 + objects, then picks
// 100 + n. With n equal to objects the pick lies just past the range and must name nothing; a
// negative n picks nothing at all.
QStringList over(morvel3d::PlotItem& item, int n, unsigned objects) {
    PickedTarget target;
    item.setFirstObjectNumber(100);
    item.setEndObjectNumber(100 + objects);
    if (n >= 0) target.picked = {100 + unsigned(n)};
    return item.processMouseOver(&target, QPoint(10, 10));
}

// Each header is followed by four lines of two vertices, eight corners in all. The first block
// spans x from 10 to 11 and the second from 11 to 12, so they share the face at x = 11.
const char* const twoBlocks = "C GRID BLOCK: I = 3 , J = 4 , K = 5\n"
                              "11.000   1.000   1.000   10.000   1.000   1.000\n"
                              "10.000   0.000   1.000   11.000   0.000   1.000\n"
                              "11.000   1.000   0.000   10.000   1.000   0.000\n"
                              "10.000   0.000   0.000   11.000   0.000   0.000\n"
                              "C GRID BLOCK: I = 4 , J = 4 , K = 5\n"
                              "12.000   1.000   1.000   11.000   1.000   1.000\n"
                              "11.000   0.000   1.000   12.000   0.000   1.000\n"
                              "12.000   1.000   0.000   11.000   1.000   0.000\n"
                              "11.000   0.000   0.000   12.000   0.000   0.000\n";

struct GridFixture : ::testing::Test {
    void SetUp() override {
        PlotItemGrid::setMessageSink([this](const QString& text) { messages << text; });
        ASSERT_TRUE(dir.isValid());
    }
    // The sink is static and its lambda holds this fixture's address, so it must be cleared before
    // the fixture goes; a later message would otherwise reach a destroyed list.
    void TearDown() override { PlotItemGrid::setMessageSink(nullptr); }
    QString write(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QLatin1String(name));
        // The local QFile closes when the function returns, so the bytes are on disk before the
        // caller hands the path to an item.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Switches the two labels in opposite directions, so that the boxes of one source are not
    // counted with those of the other.
    void external(PlotItemGrid& item, bool on) {
        morvel3d::AttList* list = item.polygons().getAttList();
        list->setBool(list->findLabel(QStringLiteral("Internal Grid")), !on);
        list->setBool(list->findLabel(QStringLiteral("External Grid")), on);
    }
    QTemporaryDir dir;
    QStringList messages;
};

TEST_F(GridFixture, theInternalGridsZonesAsBoxes) {
    plotitemtest::PlotItemFixture f;
    f.model.gridEdge = 0.5;
    f.build();
    // An edge of 0.5 m cuts the 1 m cube into 2 x 2 x 2 = 8 zones, and six faces for each give the
    // 48 polygons expected below.
    f.global()->buildZoneGrid(&f.model);
    const morvellattice::IGrid* grid = f.global()->getZoneGrid();
    ASSERT_EQ(8, grid->zoneCount());
    PlotItemGrid item;
    item.generate(nullptr);
    ASSERT_EQ(48, item.polygons().size());
    ASSERT_EQ(48u, item.records().size());
    // the faces of zone 5 name it
    const QStringList lines = over(item, 5 * 6 + 2, 48);
    // Record 5 * 6 + 2 = 32 lies among the faces 30 to 35 of zone 5. The first check finds the
    // number by locating the zone's centre, the second pins it to 5.
    EXPECT_EQ(QStringList{QStringLiteral("Internal - ID (%1)").arg(grid->locateZone(grid->zone(5)->extent().centre()))},
              lines);
    EXPECT_EQ(QStringLiteral("Internal - ID (5)"), lines.value(0));
    EXPECT_EQ(QStringLiteral("(m)"), testsupport::captionOf(item).last());
    EXPECT_TRUE(messages.isEmpty());
    // the relaxation grid: none kept by the kernel, nothing drawn
    morvel3d::AttList* list = item.polygons().getAttList();
    // The internal boxes go off first, since their 48 polygons would otherwise hide whether the
    // relaxation grid draws anything.
    list->setBool(0, false);
    list->setBool(list->findLabel(QStringLiteral("Relaxation Grid")), true);
    item.generate(nullptr);
    EXPECT_EQ(0, item.polygons().size());
}

TEST_F(GridFixture, theExternalGridsBlocksPlacedAndNamed) {
    plotitemtest::PlotItemFixture f;
    PlotItemGrid item;
    external(item, true);
    item.generate(nullptr); // no file name: nothing, no message
    EXPECT_EQ(0, item.polygons().size());
    EXPECT_TRUE(messages.isEmpty());
    item.setFilename(write("two.grd", twoBlocks));
    item.generate(nullptr);
    ASSERT_TRUE(item.gridLoaded());
    ASSERT_EQ(12, item.polygons().size());
    // Two blocks of six faces make 12 polygons; the first and the last record are picked to reach
    // both blocks.
    EXPECT_EQ(QStringList{QStringLiteral("ID (2) - IJK = (3,4,5)")}, over(item, 0, 12));
    EXPECT_EQ(QStringList{QStringLiteral("ID (3) - IJK = (4,4,5)")}, over(item, 11, 12));
    EXPECT_TRUE(over(item, 12, 12).isEmpty());
    // rotation 90, position (10, 0, 0), oil field to SI: (11, 0, 0) to (0, 0.3048, 0)
    item.setRotation(90.0);
    item.setPosition(DVect3(10.0, 0.0, 0.0));
    item.setConversionMode(PlotItemGrid::OilFieldToSi);
    // The position is subtracted first, giving (1, 0, 0), then the quarter turn gives (0, 1, 0)
    // and the conversion (0, 0.3048, 0). Rotating before subtracting would give (-10, 11, 0) ahead
    // of the conversion, so the order matters.
    const DVect3 p = item.placed(DVect3(11.0, 0.0, 0.0));
    EXPECT_NEAR(0.0, p.x(), 1e-12);
    EXPECT_NEAR(0.3048, p.y(), 1e-12);
    EXPECT_NEAR(0.0, p.z(), 1e-12);
    // A negative rotation acts like none. Turning by 30 degrees either way would shrink x to
    // 0.3048 * 0.866 = 0.264.
    for (double r : {0.0, -30.0}) {
        item.setRotation(r);
        EXPECT_NEAR(0.3048, item.placed(DVect3(11.0, 0.0, 0.0)).x(), 1e-12) << r;
    }
    // The rotation is still -30 from the loop, so the unit offset is only scaled, by 1 / 0.3048.
    item.setConversionMode(PlotItemGrid::SiToOilField);
    EXPECT_NEAR(3.280839895013123, item.placed(DVect3(11.0, 0.0, 0.0)).x(), 1e-12);
}

TEST_F(GridFixture, aRefusedFileIsReportedOnceAndDrawsNothing) {
    plotitemtest::PlotItemFixture f;
    PlotItemGrid item;
    external(item, true);
    item.setFilename(write("two.grd", twoBlocks));
    item.generate(nullptr);
    ASSERT_EQ(2u, item.gridBlocks().size());
    const QString bad = write("bad.grd", "C GRID BLOCK: I = 1 , J = 1 , K = 1\n0 0 0 1 0 0\n0 0 0 1 0\n");
    item.setFilename(bad);
    item.generate(nullptr);
    // The second pass with the same name must stay silent, otherwise each redraw would repeat the
    // message.
    item.generate(nullptr);
    ASSERT_EQ(1, messages.size());
    EXPECT_EQ(QStringLiteral("Error reading file %1, line 3. Expecting 6 values to populate 2 vertices.").arg(bad),
              messages[0]);
    EXPECT_EQ(0, item.polygons().size());
    EXPECT_FALSE(item.gridLoaded());
    EXPECT_EQ(2u, item.gridBlocks().size()); // the last file's blocks untouched
    // a missing file, named anew, is reported again
    item.setFilename(dir.filePath(QStringLiteral("none.grd")));
    item.generate(nullptr);
    ASSERT_EQ(2, messages.size());
    EXPECT_TRUE(messages[1].endsWith(QLatin1String("File does not exist.")));
}

TEST_F(GridFixture, blocksOfEachVersionAndARefusedOne) {
    PlotItemGrid written;
    written.setFilename(QStringLiteral("grids/a.grd"));
    written.setPosition(DVect3(1.0, 2.0, 3.0));
    written.setConversionMode(2);
    written.setRotation(15.0);
    PlotItemGrid read;
    {
        const QByteArray bytes = testsupport::saved(written);
        QDataStream in(bytes);
        read.restore(in);
    }
    EXPECT_EQ("grids/a.grd", read.filename());
    EXPECT_EQ(DVect3(1.0, 2.0, 3.0), read.position());
    EXPECT_EQ(2, read.conversionMode());
    EXPECT_DOUBLE_EQ(15.0, read.rotation());
    // Builds a saved item by hand: the base item's data first, then the grid's own block. Version
    // 1 holds the file name and position, version 2 adds the conversion and version 3 the
    // rotation.
    const auto block = [&](quint32 version, qint32 mode) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        written.morvel3d::PlotItem::save(out);
        morvel3d::SaveBlock b(out, version, QStringLiteral("PlotItemGrid"));
        out << QStringLiteral("b.grd") << 4.0 << 5.0 << 6.0;
        if (version >= 2) out << mode;
        if (version >= 3) out << 30.0;
        return bytes;
    };
    PlotItemGrid older;
    // Both values are set before the version 1 block is read. That block carries neither, so 1 and
    // 7.0 must still be there afterwards.
    older.setConversionMode(1);
    older.setRotation(7.0);
    {
        const QByteArray bytes = block(1, 0);
        QDataStream in(bytes);
        older.restore(in);
    }
    EXPECT_EQ("b.grd", older.filename());
    EXPECT_EQ(DVect3(4.0, 5.0, 6.0), older.position());
    EXPECT_EQ(1, older.conversionMode());
    EXPECT_DOUBLE_EQ(7.0, older.rotation());
    {
        const QByteArray bytes = block(3, 9);
        QDataStream in(bytes);
        EXPECT_THROW(older.restore(in), std::exception);
    }
    EXPECT_EQ("b.grd", older.filename());
    // The refused block carried mode 9; the mode still being 1 shows that the bad value was not
    // taken over before the throw.
    EXPECT_EQ(1, older.conversionMode());
    // a copy takes the settings and reads the file itself
    PlotItemGrid copy;
    copy.copy(&written);
    EXPECT_EQ("grids/a.grd", copy.filename());
    // Copying passes on the file name but no loaded state.
    EXPECT_FALSE(copy.gridLoaded());
    QWidget parent;
    EXPECT_GE(copy.addControls(&parent).size(), 4);
    EXPECT_EQ("grid", copy.getKeyword());
    EXPECT_EQ("Grid", copy.getTypeName());
    EXPECT_EQ("Monitor/Grid", copy.getTreeNames().value(0).path);
}

} // namespace
