// The microcrack export over springs on the cube with a well: its refusals
// and messages, the header of each unit system, a broken spring without a
// fluid element, the layer labels, and the placement and orientation rules
// of a line.

#include "../core/KernelTestSupport.h"

#include "exports/MicrocrackGeometry.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/ISpring.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

using namespace morvellattice;

namespace {

struct Microcracks : kerneltest::BasicKernelScope<kerneltest::ProbeKernel> {
    Microcracks() {
        facadetest::describeCubeWithWell(model);
        QObject::connect(kernel.get(), &Kernel::updateStatus,
                         [this](const QString& text, int value) { status << qMakePair(text, value); });
    }
    void build() {
        kernel->setModelData(&model);
        ASSERT_EQ(QString(), kernel->init(&model, false, {}));
        ASSERT_NE(nullptr, kernel->getGlobal());
    }
    ILattice* lattice() { return const_cast<IGlobal*>(kernel->getGlobal())->getLattice(); }
    void exportTo(const QString& name, bool subLattice = false, bool* cancel = nullptr) {
        bool own = false;
        kernel->exportMicrocracksCSVSprings(DVect3(0.0, 0.0, 0.0), 0.0, path(name), false, false, -1.0, subLattice, 0.0,
                                            true, cancel ? cancel : &own);
    }
    QStringList lines(const QString& name) {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
        return QString::fromUtf8(file.readAll()).split('\n', QString::SkipEmptyParts);
    }
    QString lastStatus() const { return status.isEmpty() ? QString() : status.back().first; }

    ModelData model;
    QVector<QPair<QString, int>> status;
};

const char* const headerSI =
    "x(m), y(m), z(m), Layer, Dip, DipDirection, Radius(m), Counter, Pressure(Pa), Temperature(C), "
    "ProppantConcentration(kg/m2), Aperture(m), Capped Aperture(m), Conductivity(m3), Time(s), Connected, Cluster";
const char* const headerField =
    "x(ft), y(ft), z(ft), Layer, Dip, DipDirection, Radius(ft), Counter, Pressure(psi), Temperature(F), "
    "ProppantConcentration(lbm/ft^2), Aperture(in), Capped Aperture(in), Conductivity(mD.ft), Time(sec), Connected, "
    "Cluster";

} // namespace

TEST(MicrocrackExport, refusesWithoutAModelOrFluidNetwork) {
    {
        Microcracks m;
        m.exportTo("none.csv");
        ASSERT_EQ(1, m.status.size());
        EXPECT_EQ("Unable to find 'Global Model Data'.\nDid you run a simulation?", m.status[0].first);
        EXPECT_TRUE(m.output.warnings.isEmpty()); // no title: no message box
        EXPECT_FALSE(QFile::exists(m.path("none.csv")));
    }
    {
        Microcracks m;
        m.model.fluidFlowOption = false;
        m.build();
        m.exportTo("dry.csv");
        EXPECT_EQ("Unable to find 'Fluid Joint Container'.\nMake sure that you have Fluid Option ON.", m.lastStatus());
        EXPECT_FALSE(QFile::exists(m.path("dry.csv")));
    }
}

TEST(MicrocrackExport, headerOfEachUnitSystemAndFinalCount) {
    Microcracks m;
    m.build();
    // intact lattice: header only; the sub-lattice grid is absent, nothing happens
    for (int i = 0; i < m.lattice()->springCount(); ++i)
        const_cast<ISpring*>(m.lattice()->spring(i))->setBrokenState(0);
    m.exportTo("si.csv");
    EXPECT_EQ(QStringList{headerSI}, m.lines("si.csv"));
    const int springs = static_cast<int>(m.lattice()->springCount());
    ASSERT_GE(m.status.size(), 2);
    EXPECT_EQ(qMakePair(QStringLiteral("Start exporting microcracks..."), 0), m.status.front());
    EXPECT_EQ(qMakePair(QStringLiteral("Finished exporting microcracks. 0 microcracks exported"), springs),
              m.status.back());

    m.model.useFieldUnits = true;
    m.exportTo("field.csv");
    EXPECT_EQ(QStringList{headerField}, m.lines("field.csv"));

    const int before = m.status.size();
    m.exportTo("sub.csv", true);
    EXPECT_EQ(before, m.status.size());
}

TEST(MicrocrackExport, brokenSpringWithoutFluidElementEndsTheWalk) {
    Microcracks m;
    m.build();
    ILattice* lattice = m.lattice();
    const ISpring* first = nullptr;
    for (int i = 0; i < lattice->springCount(); ++i) {
        ISpring* s = const_cast<ISpring*>(lattice->spring(i));
        if (!first && !s->fluidElement()) {
            s->setBrokenState(1);
            first = s;
        }
    }
    ASSERT_NE(nullptr, first);
    for (int i = 0; i < lattice->springCount(); ++i) {
        const ISpring* s = lattice->spring(i);
        if (s == first) break;
        if (s->brokenState() != 0 && !s->fluidElement()) first = s; // an earlier one reports first
    }
    m.exportTo("e.csv");
    ASSERT_GE(m.status.size(), 2);
    EXPECT_EQ(QStringLiteral("Error: Unable to find fluid joint for spring ID = %1").arg(first->id()),
              m.status[m.status.size() - 2].first);
    EXPECT_EQ("Finished exporting microcracks. 0 microcracks exported", m.lastStatus());
    EXPECT_EQ(QStringList{headerSI}, m.lines("e.csv"));
}

TEST(MicrocrackExport, layerLabelOfANode) {
    Microcracks m;
    m.build();
    const INode* node = m.lattice()->node(0);
    ASSERT_NE(nullptr, node);
    EXPECT_EQ("\"Main Rock\"", m.kernel->getLayer(node, true));
    EXPECT_EQ("Main Rock", m.kernel->getLayer(node, false));
    EXPECT_EQ("Main Rock", m.kernel->getLayer(nullptr, false));
}

TEST(MicrocrackGeometry, placementTurnsOnlyByPositiveAngles) {
    using microcrack::placed;
    const DVect3 ref(1.0, 2.0, 3.0);
    const DVect3 turned = placed(DVect3(2.0, 2.0, 3.0), ref, 90.0);
    EXPECT_NEAR(0.0, turned.x(), 1e-15);
    EXPECT_NEAR(1.0, turned.y(), 1e-15);
    EXPECT_EQ(0.0, turned.z());
    const DVect3 negative = placed(DVect3(2.0, 2.0, 3.0), ref, -90.0);
    EXPECT_EQ(1.0, negative.x());
    EXPECT_EQ(0.0, negative.y());
    const DVect3 zero = placed(DVect3(5.0, 7.0, 9.0), ref, 0.0);
    EXPECT_EQ(DVect3(4.0, 5.0, 6.0), zero);
}

TEST(MicrocrackGeometry, orientationFoldsSteepDips) {
    struct Case {
        double dip, dipDirection, wantDip, wantDipDirection;
    };
    const Case cases[] = {
        {120.0, 10.0, 30.0, 190.0}, // dip - 90, not 180 - dip
        {120.0, 270.0, 30.0, 90.0}, // past 360 wraps
        {45.0, -30.0, 45.0, 330.0}, // negative direction
        {90.0, 0.0, 90.0, 0.0},     // 90 itself stays
    };
    for (const Case& c : cases) {
        double dip = c.dip, dd = c.dipDirection;
        microcrack::foldOrientation(dip, dd);
        EXPECT_DOUBLE_EQ(c.wantDip, dip) << c.dip << " " << c.dipDirection;
        EXPECT_DOUBLE_EQ(c.wantDipDirection, dd) << c.dip << " " << c.dipDirection;
    }
    // a vertical spring: horizontal crack plane
    double dip = -1.0, dd = -1.0;
    microcrack::orientation(DVect3(0.0, 0.0, 0.0), DVect3(0.0, 0.0, 2.0), dip, dd);
    EXPECT_NEAR(0.0, dip, 1e-12);
    // a spring along east: vertical plane
    microcrack::orientation(DVect3(0.0, 0.0, 0.0), DVect3(3.0, 0.0, 0.0), dip, dd);
    EXPECT_NEAR(90.0, dip, 1e-12);
    EXPECT_NEAR(90.0, std::fmod(dd, 180.0), 1e-12);
}
