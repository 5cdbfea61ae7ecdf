// The depletion grid and pressure readers: the dimension line, the zones
// and their checks against it, and the pressure drops taken in order with
// their factor, skipped lines and the texts for too few or too many values.

#include "../core/KernelTestSupport.h"

#include "exports/DepletionGridReader.h"

#include "geometry/Hexahedron.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

#include <cfloat>

using namespace morvellattice;

namespace {

using Zones = QVector<QPair<Hexahedron, double>>;

// Blocks of unit cubes, (i, j, k) at x = i - 1, y = j - 1, z = -k.
QByteArray blocks(std::initializer_list<IVect3> indices) {
    // Each block gives five lines: the index line, then two lines of corners for each of its two
    // faces, the upper face first. Block (1, 1, 1) starts with the corner (0, 1, 0) and ends with
    // the face at z = -1. The line counts in the expected texts rest on this.
    QByteArray text;
    for (const IVect3& n : indices) {
        // k counts downwards while z points up: k = 1 spans z from -1 to 0, and k = 2 from -2 to
        // -1.
        const double x = n.x() - 1, y = n.y() - 1, z = -n.z();
        text += QStringLiteral("C GRID BLOCK: I = %1 , J = %2 , K = %3\n").arg(n.x()).arg(n.y()).arg(n.z()).toUtf8();
        for (double zz : {z + 1.0, z})
            text += QStringLiteral("%1 %2 %3 %4 %2 %3\n%4 %5 %3 %1 %5 %3\n")
                        .arg(x)
                        .arg(y + 1)
                        .arg(zz)
                        .arg(x + 1)
                        .arg(y)
                        .toUtf8();
    }
    return text;
}

// Fixture of the reader tests. What a reader hands back is kept in members, so a test that reads
// more than once has to empty zones and extent itself between reads. The kernel's status texts are
// collected in order, each with its value.
struct Depletion : ::testing::Test, kerneltest::BasicKernelScope<> {
    Depletion() {
        QObject::connect(kernel.get(), &Kernel::updateStatus,
                         [this](const QString& text, int value) { status << qMakePair(text, value); });
    }
    // The file is closed when f leaves scope, so the text is on disk before the caller opens the
    // returned path. Without the Text flag a newline stays one byte on Windows too, which the byte
    // positions checked in the header test need.
    QString write(const QString& name, const QByteArray& text) {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path(name);
    }
    bool readGrid(const QByteArray& text, DVect3 origin = DVect3(0, 0, 0), double angle = 0.0, bool field = false) {
        QFile f(write("grid.txt", text));
        f.open(QIODevice::ReadOnly);
        // No case expects -1, so the 0, 0, 0 expected of a file without blocks must have been set
        // by the reader, even though that read fails.
        nx = ny = nz = -1;
        return DepletionGridReader(*kernel).grid(error, f, origin, angle, field, zones, &nx, &ny, &nz, &size[0],
                                                 &size[1], &size[2], extent, &first[0], &first[1], &first[2]);
    }
    // Fills the second value of zones that are already there and adds none, so a test has to set
    // up the zones first.
    bool readPressure(const QByteArray& text, double factor) {
        QFile f(write("pressure.txt", text));
        f.open(QIODevice::ReadOnly);
        return DepletionGridReader(*kernel).pressures(error, f, factor, zones);
    }
    QVector<double> values() const {
        QVector<double> v;
        for (const auto& z : zones)
            v << z.second;
        return v;
    }

    QVector<QPair<QString, int>> status;
    QString error;
    Zones zones;
    int nx = 0, ny = 0, nz = 0;
    double size[3] = {0.0, 0.0, 0.0};
    double first[3] = {0.0, 0.0, 0.0};
    DCube extent;
};

// i runs fastest, then j. Leaving out the last one gives a 2 by 2 grid with a zone missing.
const IVect3 fourZones[] = {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {2, 2, 1}};

} // namespace

TEST_F(Depletion, gridZonesAgainstTheirDimensions) {
    // The expected texts count lines from the first block on, without these two: four blocks of
    // five lines make 20, three make 15.
    const QByteArray root = "C header\nDIM ROOT 2 2 1\n";
    const QByteArray four = blocks({fourZones[0], fourZones[1], fourZones[2], fourZones[3]});
    const QByteArray three = blocks({fourZones[0], fourZones[1], fourZones[2]});
    struct Case {
        const char* name;
        QByteArray text;
        bool ok;
        int zones;
        IVect3 dimensions;
        QString expected; // %1 the file
    };
    const QString file = path("grid.txt");
    const QString mismatch = QStringLiteral(
        "\tError reading file %1. Finished reading %2 lines. The number of zones read (%3) does not match the number "
        "of zones read on the file header: NX=%4 NY=%5 NZ=%6 ");
    // Without a dimension line the largest indices give the dimensions: blocks up to (3, 2, 1)
    // call for 3 * 2 * 1 = 6 zones, so five are a mismatch. Zones read before a mismatch stay in
    // the list. An index beyond the header's dimensions stops the read at the block's own index
    // line, hence 1 line and no zone.
    const Case cases[] = {
        {"dimension line and four blocks",
         root + four,
         true,
         4,
         {2, 2, 1},
         QStringLiteral("\tFinished parsing grid file %1. Read 20 lines. Created 4 zones\n\tGrid extent from "
                        "0.000,0.000,-1.000 to 2.000,2.000,0.000")},
        {"dimension line and three blocks",
         root + three,
         false,
         3,
         {2, 2, 1},
         mismatch.arg(file).arg(15).arg(3).arg(2).arg(2).arg(1)},
        {"no dimension line, six blocks",
         blocks({{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {1, 2, 1}, {2, 2, 1}, {3, 2, 1}}),
         true,
         6,
         {3, 2, 1},
         QString()},
        {"no dimension line, five blocks",
         blocks({{1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {2, 2, 1}, {3, 2, 1}}),
         false,
         5,
         {3, 2, 1},
         mismatch.arg(file).arg(25).arg(5).arg(3).arg(2).arg(1)},
        {"index beyond the dimensions",
         root + blocks({{1, 1, 2}}),
         false,
         0,
         {2, 2, 1},
         QStringLiteral("\tError on file %1. Zone ijk coordinates are greater than grid dimensions\n:\tGrid dimensions "
                        "NX= 2 NY= 2  NX= 1\n\tZone ijk coordinates i=1 j=1  i=2\n\t1 lines read")},
        {"neither",
         "C nothing here\n\n",
         false,
         0,
         {0, 0, 0},
         QStringLiteral("\tReached end of file. Unable to find pattern 'GRID BLOCK' on file %1.\n\t0 lines read")},
    };
    for (const Case& c : cases) {
        // Zones and extent outlive a read, so a case would otherwise start with those of the case
        // before.
        zones.clear();
        extent = DCube();
        EXPECT_EQ(c.ok, readGrid(c.text)) << c.name;
        EXPECT_EQ(c.zones, zones.size()) << c.name;
        EXPECT_EQ(c.dimensions, IVect3(nx, ny, nz)) << c.name;
        if (!c.expected.isEmpty()) {
            // The mismatch texts already hold the file and their numbers. QString::arg warns when
            // no place marker is left, so it is called only where %1 remains.
            EXPECT_EQ(c.expected.contains(QLatin1String("%1")) ? c.expected.arg(file) : c.expected, error) << c.name;
        }
        // The returned text is also the last status, with the value 100 for a failed read as for a
        // good one.
        EXPECT_EQ(qMakePair(error, 100), status.back()) << c.name;
    }
}

// The header reader leaves the file where the blocks can be read from: behind the dimension line
// if it finds one, at the start if a block comes first, so that no block is lost.
TEST_F(Depletion, headerReaderFindsTheDimensionLineOrStopsAtABlock) {
    bool cancel = false;
    int x = 0, y = 0, z = 0;
    QFile f(write("header.txt", "C title\nX ROOT 4 5 6\n" + blocks({{1, 1, 1}})));
    f.open(QIODevice::ReadOnly);
    EXPECT_TRUE(DepletionGridReader(*kernel).header(error, f, &x, &y, &z, &cancel));
    EXPECT_EQ(IVect3(4, 5, 6), IVect3(x, y, z));
    // 8 bytes of title and 13 of dimension line: the first block starts at byte 21.
    EXPECT_EQ(qint64(QByteArray("C title\nX ROOT 4 5 6\n").size()), f.pos());

    QFile g(write("header2.txt", blocks({{1, 1, 1}}) + "X ROOT 4 5 6\n"));
    g.open(QIODevice::ReadOnly);
    // A file without a dimension line is still a valid grid, so the reader returns false without
    // writing an error. The marker text would show an overwrite.
    error = QStringLiteral("untouched");
    EXPECT_FALSE(DepletionGridReader(*kernel).header(error, g, &x, &y, &z, &cancel));
    EXPECT_EQ(0, g.pos());
    EXPECT_EQ(QStringLiteral("untouched"), error);

    // the cancel flag is looked at every 10000 lines
    QFile h(write("long.txt", QByteArray("C\n").repeated(10001)));
    h.open(QIODevice::ReadOnly);
    // Raised only here, because the two reads above were given the same flag.
    cancel = true;
    EXPECT_FALSE(DepletionGridReader(*kernel).header(error, h, &x, &y, &z, &cancel));
    EXPECT_EQ(qMakePair(QStringLiteral("THE PROCESS WAS CANCELED BY USER!"), 0), status.back());
}

TEST_F(Depletion, cornersAreShiftedTurnedAndConverted) {
    const QByteArray one = blocks({{1, 1, 1}}); // the unit cube x, y 0..1, z -1..0
    ASSERT_TRUE(readGrid(one, DVect3(10.0, 0.0, 0.0), 0.0, true));
    // feet to metres first, then the origin (in feet) taken off
    EXPECT_NEAR(0.3048 - 3.048, zones[0].first.bounds.upper().x(), 1e-12);
    // This is the first corner listed, (0, 1, 0) in feet, converted to metres but without the
    // origin taken off: its x stays 0 while the zone itself has moved by -3.048 m.
    EXPECT_NEAR(0.0, first[0], 1e-12);
    EXPECT_NEAR(0.3048, first[1], 1e-12);
    EXPECT_NEAR(0.3048, size[0], 1e-12);

    // A positive angle turns from x towards y. The centre lies off the axis of the turn, so a
    // wrong sign would put it in another place.
    for (double angle : {90.0, -90.0}) {
        zones.clear();
        extent = DCube();
        ASSERT_TRUE(readGrid(one, DVect3(0, 0, 0), angle));
        const DVect3 centre = zones[0].first.centroid();
        // (0.5, 0.5) turned by +-90 degrees
        EXPECT_NEAR(angle > 0 ? -0.5 : 0.5, centre.x(), 1e-12) << angle;
        EXPECT_NEAR(angle > 0 ? 0.5 : -0.5, centre.y(), 1e-12) << angle;
    }
}

TEST_F(Depletion, pressureValuesInOrderWithTheirFactor) {
    // These three lines hold no values but count as lines read: with two lines of values the text
    // says 5.
    const QByteArray head = "C comment\nPRESSURE\nARRAY 4\n";
    struct Case {
        const char* name;
        QByteArray text;
        bool ok;
        QVector<double> values;
        QString expected; // %1 the file
    };
    // Reading stops after the line that fills the last zone: 3,4,5,6 counts six values and stores
    // four in all, and a 7 on the next line counts as a line, not as a value. For the first
    // tokens, lines starting with array, P1 or C are skipped, but p1 and c are read as 0: "p1 2"
    // and "c 3 4" give 0, 2, 0, 3 and a fifth value that is counted and dropped.
    const Case cases[] = {
        {"four values",
         head + "1 2\n3;4\n",
         true,
         {1000, 2000, 3000, 4000},
         QStringLiteral("\tFinished parsing grid file %1. Read 5 lines. Read 4 values.\n")},
        {"past the zones on the last line",
         head + "1 2\n3,4,5,6\n",
         true,
         {1000, 2000, 3000, 4000},
         QStringLiteral("\tFinished parsing grid file %1. Read 5 lines. Read 6 values.\n")},
        {"past the zones with a line left",
         head + "1 2\n3,4,5,6\n7\n",
         true,
         {1000, 2000, 3000, 4000},
         QStringLiteral(
             "\tATTENTION: Read 6 lines from file %1.\n\tNumber of zones read (4) on grid file.\n\tNumber of "
             "pressure drop values read on this file: 6.\n\tDiscarding the remainder 1 lines of the file.")},
        {"too few values",
         head + "1\n\n2\n",
         true,
         {1000, 2000, 0, 0},
         QStringLiteral("\tATTENTION: Read 6 lines from file %1. The number of zones read (4) on grid file does not "
                        "match the number of pressure drop values read on this file: 2")},
        {"skipped and read first tokens",
         "array 4\nP1 9\np1 2\nC 9\nc 3 4\n",
         true,
         {0, 2000, 0, 3000},
         QStringLiteral("\tFinished parsing grid file %1. Read 5 lines. Read 5 values.\n")},
        {"only headers",
         head,
         false,
         {0, 0, 0, 0},
         QStringLiteral("\tReached end of file. Unable to find data on file %1.\n\t3 lines read")},
    };
    for (const Case& c : cases) {
        // Zones start at 0, so one that gets no value shows as 0, like the last two under "too few
        // values".
        zones = Zones(4, qMakePair(Hexahedron(), 0.0));
        // Too few or too many values still return true; of these cases only the file without a
        // single value fails.
        EXPECT_EQ(c.ok, readPressure(c.text, 1000.0)) << c.name;
        EXPECT_EQ(c.values, values()) << c.name;
        EXPECT_EQ(c.expected.arg(path("pressure.txt")), error) << c.name;
        EXPECT_EQ(qMakePair(error, 100), status.back()) << c.name;
    }
}
