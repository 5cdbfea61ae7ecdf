// Lattice data imports: the fluid-node CSV reader with its units, frame and
// extent, the import operations' texts, and the block-model application
// without a model.

#include "KernelTestSupport.h"

#include "exports/ReadBudget.h"
#include "mechanics/ImportedFJoint.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

#include <cmath>
#include <vector>

namespace {

using morvellattice::ImportedFJoint;

// These are 17 column names. The refusal texts below speak of 20 columns, yet rows of 17 fields
// are read without error.
const char* const header =
    "x(m), y(m), z(m), Layer, Dip, DipDirection, Radius(m), Counter, Pressure(Pa), Temperature(C), "
    "ProppantConcentration(kg/m2), Aperture(m), Capped Aperture(m), Conductivity(m3), Time(s), Connected, Cluster";

// One line of the microcrack layout (17 fields).
QString row(double x, double y, double z, double proppant, double aperture, const char* connected = "Yes") {
    // The marker %5 stands twice, so one call of arg fills both aperture columns with the same
    // value. No test here can tell which of the two the reader takes.
    return QStringLiteral("%1, %2, %3, \"Main Rock\",10,20,0.5,3, 1e6, 80, %4, %5, %5, 1e-12, 12.5, %6, \"W1-C1\"")
        .arg(x)
        .arg(y)
        .arg(z)
        .arg(proppant)
        .arg(aperture)
        .arg(QLatin1String(connected));
}

struct Read {
    bool ok = false;
    QString message;
    std::vector<ImportedFJoint> records;
};

// The defaults let test points near the origin through unchanged: SI units, no shift, no turn and
// a wide box. A case sets only what it is about.
struct Frame {
    DCube extent{DVect3(-100, -100, -100), DVect3(100, 100, 100)};
    DVect3 translation{0, 0, 0};
    // In radians; a value below zero has no effect on the points.
    double rotation = 0.0;
    bool fieldUnits = false;
    bool connectedOnly = false;
};

class FluidNodeCsv : public ::testing::Test {
protected:
    // Every call in a test truncates the same file, so a path returned earlier then shows the new
    // lines. The file is closed, and so flushed, on return, before the reader opens it.
    QString write(const QStringList& lines) {
        const QString path = s.path("cracks.csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((lines.join('\n') + '\n').toUtf8());
        return path;
    }
    Read read(const QString& path, const Frame& frame = Frame()) {
        Read r;
        // Three stale records show how far a failed read came: 3 left means that it stopped before
        // emptying the vector, 0 or 1 that it had already emptied it.
        r.records.resize(3); // emptied by the reader
        r.ok = s.kernel->readFluidNodeDataCSV(path, frame.connectedOnly, frame.extent, frame.translation,
                                              frame.rotation, frame.fieldUnits, r.records, r.message);
        return r;
    }
    kerneltest::KernelScope s;
};

TEST_F(FluidNodeCsv, refusesMissingAndDamagedFilesWithTheirMessage) {
    // 17 fields and two more give 19, which is neither the layout of row() nor the 20 of the
    // message.
    const QString bad19 = row(1, 2, 3, 0, 0) + ", 7, 8";
    struct Case {
        const char* what;
        QStringList lines; // empty: no file at all
        QString name;      // file name to read, the written file when empty
        QString message;   // expected; %1 is the file name
        // Records expected after the failure. The row before the 19-field line stays, so 1; a
        // refused header leaves the 3 put there by read().
        size_t kept;
    };
    const Case cases[] = {
        {"no file name", {}, "-", "Error: Field 'File Name' must be populated", 0},
        {"a header alone: the line after it is one empty field",
         {header},
         "",
         "File '%1' may be corrupted, expecting 20 columns and read 1. Line 2\n",
         0},
        {"a line of 19 fields",
         {header, row(1, 2, 3, 0, 0), bad19},
         "",
         "File '%1' may be corrupted, expecting 20 columns and read 19. Line 3\n" + bad19,
         1},
        {"a header of 3 fields: the records are left as they were",
         {"x, y, z", row(1, 2, 3, 0, 0)},
         "",
         "File '%1' may be corrupted, expecting 20 columns and read 3. Line 1\nx, y, z",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name "-" stands for an empty path, because an empty name already means that the
        // case's lines are to be written and read.
        const QString path = c.name == "-" ? QString() : (c.name.isEmpty() ? write(c.lines) : c.name);
        // Without this the check of the last notice could pass or fail on one left by the case
        // before.
        s.output.notices.clear();
        const Read r = read(path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(c.message.contains("%1") ? c.message.arg(path) : c.message, r.message);
        if (!path.isEmpty()) {
            EXPECT_EQ(c.kept, r.records.size());
        } // lines read before the bad one stay
        // A read may fail before it shows any notice. If it did show one, the last must be the
        // empty text that takes it down again.
        if (!s.output.notices.isEmpty()) {
            EXPECT_EQ(QString(), s.output.notices.last());
        }
    }
    // Only the start is compared, as the reason after the colon is not fixed by this test.
    const Read missing = read(s.path("none.csv"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.message.startsWith("Error opening file '" + s.path("none.csv") + "': "))
        << missing.message.toStdString();
}

// The records grow with the lines kept: a file of a million lines that
// fails at its second reserves nothing for the others.
TEST_F(FluidNodeCsv, reservesNothingForLinesItHasNotRead) {
    QStringList lines{header};
    for (int i = 0; i < 1000000; ++i)
        lines << QString();
    // A fresh vector is passed instead of calling read(), whose resize to 3 would leave a capacity
    // above 0 even after the reader emptied it.
    std::vector<ImportedFJoint> records;
    QString message;
    EXPECT_FALSE(s.kernel->readFluidNodeDataCSV(write(lines), false, Frame().extent, DVect3(0, 0, 0), 0.0, false,
                                                records, message));
    EXPECT_TRUE(message.endsWith("read 1. Line 2\n")) << message.toStdString();
    // The size would be 0 here even after a large reserve, so the capacity is what shows it.
    EXPECT_EQ(0u, records.capacity());
}

// A reader's records are bounded by half the machine's memory, with a
// message that names the file.
TEST(ReadBudget, admitsWhatHalfTheMemoryHoldsAndNamesTheFileBeyond) {
    const struct Case {
        uint64_t machine, perRecord, count;
        bool admitted;
    } cases[] = {
        {1000, 10, 50, true},
        {1000, 10, 51, false},
        {1000, 600, 1, false},
        {1u << 30, 1, 1u << 29, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The last argument replaces the real memory size. With 1000 bytes the bound is 500: 50
        // records of 10 bytes just fit, 51 need 510 and are refused, and a single one of 600 is
        // too large.
        morvellattice::ReadBudget budget(QStringLiteral("grid.txt"), c.perRecord, QStringLiteral("zones"), c.machine);
        EXPECT_EQ(c.admitted, budget.admits(c.count));
        if (!c.admitted) {
            EXPECT_TRUE(budget.refusal().startsWith(
                QStringLiteral("The file 'grid.txt' holds more zones than this machine can hold: %1 of them")
                    .arg(c.count)))
                << budget.refusal().toStdString();
        }
    }
    // The real size differs between machines, so only a floor of 64 MiB is checked.
    EXPECT_GT(morvellattice::ReadBudget::physicalMemory(), uint64_t(1) << 26);
}

TEST_F(FluidNodeCsv, convertsUnitsMovesIntoTheModelFrameAndKeepsTheExtent) {
    struct Expected {
        // Aperture comes before proppant here, while row() takes proppant first: row(2, 3, 4, 0.5,
        // 0.001) is expected as an aperture of 0.001 and a proppant of 0.5.
        double x, y, z, aperture, proppant;
    };
    struct Case {
        const char* what;
        Frame frame;
        QStringList lines;
        std::vector<Expected> records;
    };
    Frame field;
    field.fieldUnits = true;
    field.extent = DCube(DVect3(0, 0, 0), DVect3(1000, 1000, 1000));
    // The translation is subtracted: (2, 3, 4) less (1, 1, 1) gives (1, 2, 3). Any turn by the
    // -0.5 would change x and y.
    Frame negative;
    negative.translation = DVect3(1, 1, 1);
    negative.rotation = -0.5;
    // With cos 0 and sin 1 the point (1, 0, 5) goes to x' = 0 and y' = -1, and z stays 5. A turn
    // the other way would give y' = 1.
    Frame quarter;
    quarter.rotation = M_PI / 2;
    Frame bounds;
    bounds.extent = DCube(DVect3(0, 0, 0), DVect3(1, 2, 3));
    const Case cases[] = {
        {"oil-field units: ft, lb/ft2 and in to SI",
         field,
         {header, row(100, 200, 300, 1.0, 1.0)},
         {{30.48, 60.96, 91.44, 0.0254, 4.882427636383049}}},
        {"a negative rotation is ignored: only translated",
         negative,
         {header, row(2, 3, 4, 0.5, 0.001)},
         {{1, 2, 3, 0.001, 0.5}}},
        {"turned by minus the rotation: x' = x cos + y sin, y' = y cos - x sin",
         quarter,
         {header, row(1, 0, 5, 0, 0.002)},
         {{0, -1, 5, 0.002, 0}}},
        {"points on a bound kept, beyond it dropped",
         bounds,
         {header, row(0, 0, 0, 0, 1), row(1, 2, 3, 0, 2), row(1.001, 1, 1, 0, 3)},
         {{0, 0, 0, 1, 0}, {1, 2, 3, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = read(write(c.lines), c.frame);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        // This must end the test on a mismatch, since the loop below indexes the records read by
        // the number expected.
        ASSERT_EQ(c.records.size(), r.records.size());
        for (size_t i = 0; i < c.records.size(); ++i) {
            // The cosine of M_PI / 2 is not exactly 0 in floating point, so the turned point is
            // compared within a tolerance.
            EXPECT_NEAR(c.records[i].x, r.records[i].x, 1e-12);
            EXPECT_NEAR(c.records[i].y, r.records[i].y, 1e-12);
            EXPECT_NEAR(c.records[i].z, r.records[i].z, 1e-12);
            EXPECT_NEAR(c.records[i].aperture, r.records[i].aperture, 1e-15);
            EXPECT_NEAR(c.records[i].proppant, r.records[i].proppantConcentration, 1e-12);
        }
        // The line count includes the header and the dropped rows: the bounds case reports 4 lines
        // and 2 springs.
        EXPECT_EQ(QStringLiteral("%1 lines were read from file. %2 springs were mapped using provided extent")
                      .arg(c.lines.size())
                      .arg(c.records.size()),
                  r.message);
        EXPECT_EQ(QString(), s.output.notices.last());
    }
}

TEST_F(FluidNodeCsv, connectedOnlyDiscardsTheNodesOfNoCluster) {
    Frame frame;
    frame.connectedOnly = true;
    // The unconnected row stands between two connected ones, so an aperture of 3 in the second
    // record shows that the gap closed and the order held.
    const Read r = read(write({header, row(1, 1, 1, 0, 1), row(2, 2, 2, 0, 2, "No"), row(3, 3, 3, 0, 3)}), frame);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(2u, r.records.size());
    EXPECT_EQ(3.0, r.records[1].aperture);
    EXPECT_EQ("4 lines were read from file. 2 springs were mapped using provided extent\n"
              "Discarded 1 not connected fluid nodes.",
              r.message);
}

TEST(FluidNodeImport, waitTextsAndRefusalWithoutAModel) {
    int plots = 0; // outlives the kernel, whose destructor still signals a plot update
    kerneltest::KernelScope s;
    const QLocale before;
    // The default locale belongs to the whole process. It is fixed here because the aperture
    // notice groups its digits by it, and put back below for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QObject::connect(s.kernel.get(), &morvellattice::Kernel::updatePlot, [&](int step) { plots += step == 0; });
    const std::vector<ImportedFJoint> records(1234);
    const QString none = "You must initialize your model before running this option";
    EXPECT_EQ(none, s.kernel->importFluidNodeAperture(records, true, 3, false, 0.0));
    EXPECT_EQ(none, s.kernel->importFluidNodePropConc(records, false, 0, true, 1.0));
    QLocale::setDefault(before);
    // Both notices appear, and are taken down by an empty text, although each import is refused
    // for want of a model. Only the aperture text groups the digits.
    EXPECT_EQ((QStringList{"Please wait, importing apertures from 1,234 Microcracks...", "",
                           "Please wait, importing proppant concentration from 1234 Microcracks...", ""}),
              s.output.notices);
    // Each refused import still signals one plot update with step 0.
    EXPECT_EQ(2, plots);
    EXPECT_EQ("Model must be initialized", s.kernel->importedFromTarqaBlockModel(true));
}

} // namespace
