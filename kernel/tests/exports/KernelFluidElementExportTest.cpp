// The fluid element export on the cube with a well: the header of each unit
// system, the row of an open element against its accessors, the crack-time
// window (minutes in field units), connected-only and the refusals.

#include "../core/KernelTestSupport.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "fluid/ICluster.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

using namespace morvellattice;

namespace {

// Fixture with its own probe kernel and the cube with a well. Tests call build(), then openTwo()
// to decide which elements count as open, then exportLines() to read the file back; status keeps
// the signals in order, so its end tells how the last export finished.
struct FluidElements : kerneltest::BasicKernelScope<kerneltest::ProbeKernel> {
    FluidElements() {
        facadetest::describeCubeWithWell(model);
        QObject::connect(kernel.get(), &Kernel::updateStatus,
                         [this](const QString& text, int value) { status << qMakePair(text, value); });
    }
    void build() {
        kernel->setModelData(&model);
        ASSERT_EQ(QString(), kernel->init(&model, false, {}));
        ASSERT_NE(nullptr, kernel->getGlobal());
    }
    // getGlobal() hands out a const pointer; the cast lets openTwo() reach the lattice and break
    // springs by hand.
    IGlobal* global() { return const_cast<IGlobal*>(kernel->getGlobal()); }
    // Breaks only the springs of the first element with and the first without
    // a cluster, at the given crack times; returns them.
    std::pair<const IFJoint*, const IFJoint*> openTwo(double tWith, double tWithout) {
        const IFJointContainer* joints = global()->getFluidJoints();
        ILattice* lattice = global()->getLattice();
        // All springs are mended first, including those broken during build(), so at most the two
        // chosen below are left broken.
        for (int i = 0; i < lattice->springCount(); ++i)
            const_cast<ISpring*>(lattice->spring(i))->setBrokenState(0);
        const IFJoint* with = nullptr;
        const IFJoint* without = nullptr;
        for (uint64_t i = 0; i < joints->getNumberFJoints(); ++i) {
            const IFJoint* e = joints->getFJoint(i);
            if (!e->getSpring()) continue;
            ISpring* s = const_cast<ISpring*>(e->getSpring());
            // Once with is set, further clustered elements fail both conditions, so the first of
            // each kind is taken. A kind that does not occur leaves its pointer null.
            if (!with && e->getCluster()) {
                with = e;
                s->setBrokenState(1);
                s->setBreakTime(tWith);
            } else if (!without && !e->getCluster()) {
                without = e;
                s->setBrokenState(1);
                s->setBreakTime(tWithout);
            }
        }
        return {with, without};
    }
    // The header comes first and empty parts are dropped, so a table of n rows gives n + 1 lines.
    // A file that cannot be opened gives an empty list, hence the size checks before indexing.
    QStringList exportLines(double from, double to, bool connectedOnly, double cap = -1.0) {
        bool cancel = false;
        kernel->exportFluidElementTable(path("fe.csv"), {cap, from, to, connectedOnly}, &cancel);
        QFile file(path("fe.csv"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QString lastStatus() const { return status.isEmpty() ? QString() : status.back().first; }

    ModelData model;
    QVector<QPair<QString, int>> status;
};

} // namespace

TEST(FluidElementExport, refusals) {
    {
        // No build() here: the kernel has neither model data nor a global to export from.
        FluidElements f;
        bool cancel = false;
        f.kernel->exportFluidElementTable(f.path("x.csv"), {-1.0, 0.0, 1.0, false}, &cancel);
        EXPECT_EQ("Unable to find 'Global Model Data'.\nDid you run a simulation?", f.lastStatus());
        ASSERT_EQ(1, f.output.warnings.size());
        EXPECT_TRUE(f.output.warnings[0].startsWith("Export fluid nodes. Unable to find"));
    }
    {
        FluidElements f;
        // Switched off before build(), because init() must already run without fluid flow for the
        // joint container to be absent.
        f.model.fluidFlowOption = false;
        f.build();
        f.exportLines(0.0, 1.0, false);
        EXPECT_EQ("Unable to find 'Fluid Joint Container'.\n\tMake sure that you have Fluid Option ON.",
                  f.lastStatus());
    }
}

TEST(FluidElementExport, headersAndRowsOfOpenElements) {
    FluidElements f;
    f.build();
    const auto open = f.openTwo(2.0, 5.0);
    ASSERT_NE(nullptr, open.first);
    // elements opened by the build cracked at time 0, outside the window
    const QStringList si = f.exportLines(1.0, 10.0, false);
    ASSERT_EQ(3, si.size());
    EXPECT_EQ("ID, Label, FractNo, Cluster, x(m), y(m), z(m), Normal_X, Normal_Y, Normal_Z, Layer, PEJ-MC, "
              "\"Shear Displacement(m)\", Pressure(Pa), Temperature(C), \"Proppant Concentration(kg/m2)\", "
              "Aperture(m), Capped Aperture(m), Area (m2),AveLen, UniRate, Conductivity(m3), Volume(m3), Bulk "
              "Factor, Injection Rate(m3/s), Flow Rate(m3/s), Connections",
              si[0]);
    // The closing message carries the spring count as its progress value, while its text counts
    // the exported elements.
    const int springs = static_cast<int>(f.global()->getLattice()->springCount());
    EXPECT_EQ(qMakePair(QStringLiteral("Finished exporting pre-existing joints. 2 fluid joints exported"), springs),
              f.status.back());
    EXPECT_EQ(qMakePair(QString(), 1), f.status[f.status.size() - 2]); // the first progress point

    // the row of the element with a cluster, field by field
    const IFJoint* e = open.first;
    // Row order is not assumed. The separator belongs to the prefix, so that number 1 does not
    // match a row starting with 12.
    const QString row = si[1].startsWith(QString::number(e->getSeq()) + ", ") ? si[1] : si[2];
    const QStringList cols = row.split(", ");
    // As many fields as the header has names. The header itself cannot be split this way, as "Area
    // (m2),AveLen" has no space after its comma. Counted from 0, field 3 is Cluster, 10 Layer, 13
    // Pressure and 16 Aperture.
    ASSERT_EQ(27, cols.size()) << row.toStdString();
    EXPECT_EQ(QString::number(e->getSeq()), cols[0]);
    EXPECT_EQ(QStringLiteral("\"%1\"").arg(f.model.clusterLabel(e->getCluster()->getPrintableIndex(), false)), cols[3]);
    EXPECT_EQ("\"Main Rock\"", cols[10]);
    EXPECT_EQ(QStringLiteral("\"%1\"").arg(e->getStateText()), cols[11]);
    EXPECT_EQ(QString::number(e->getPressure(false), 'g', 6), cols[13]);
    EXPECT_EQ(QString::number(e->getAperture(false), 'g', 6), cols[16]);
    EXPECT_EQ(e->getNeighbourNames().join('-'), cols.back());

    // the other element is written as not connected; connected-only drops it
    const QString other = row == si[1] ? si[2] : si[1];
    EXPECT_EQ("\"Not connected\"", other.split(", ")[3]);
    const QStringList connected = f.exportLines(1.0, 10.0, true);
    ASSERT_EQ(2, connected.size());
    EXPECT_EQ(row, connected[1]);

    // The window now means minutes, 60 to 600 s, so the springs broken at 2 s and 5 s drop out and
    // just the header is checked.
    f.model.useFieldUnits = true;
    const QStringList field = f.exportLines(1.0, 10.0, false);
    ASSERT_FALSE(field.isEmpty());
    EXPECT_TRUE(field[0].contains("x(ft), y(ft), z(ft)"));
    EXPECT_TRUE(field[0].contains("\"Proppant Concentration(lbm/ft^2)\", Aperture(in), Capped Aperture(in), Area "
                                  "(ft2),AveLen"));
    EXPECT_TRUE(field[0].endsWith("Injection Rate(bbl/min), Flow Rate(bbl/min), Connections"));
}

TEST(FluidElementExport, crackTimeWindowIsInclusiveAndInMinutesInFieldUnits) {
    FluidElements f;
    f.build();
    const auto open = f.openTwo(120.0, 300.0);
    ASSERT_NE(nullptr, open.first);
    ASSERT_NE(nullptr, open.second);
    struct Case {
        bool field;
        double from, to;
        int rows;
    };
    // The cracks at 120 s and 300 s are 2 and 5 minutes. Equal bounds still catch the element
    // lying on them, 120.1 to 299.9 misses both, and 120 to 300 minutes begins at 7200 s, long
    // after both.
    const Case cases[] = {
        {false, 120.0, 120.0, 1}, {false, 120.0, 300.0, 2}, {false, 120.1, 299.9, 0},
        {true, 2.0, 2.0, 1},      {true, 2.0, 5.0, 2},      {true, 120.0, 300.0, 0},
    };
    for (const Case& c : cases) {
        // One build serves all cases: the export takes the unit system from the model when it is
        // called.
        f.model.useFieldUnits = c.field;
        EXPECT_EQ(c.rows + 1, f.exportLines(c.from, c.to, false).size()) << c.field << " " << c.from << " " << c.to;
    }
}
