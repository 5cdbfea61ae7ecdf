// The microcrack export over springs on the cube with a well: its refusals
// and messages, the header of each unit system, a broken spring without a
// fluid element, the layer labels, and the placement and orientation rules
// of a line.

#include "../core/KernelTestSupport.h"

#include "exports/MicrocrackGeometry.h"
#include "exports/MicrocrackTableExport.h"
#include "exports/SpringWalk.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "model/Seam.h"
#include "zones/IGrid.h"
#include "zones/IZone.h"

#include <QFile>
#include <QObject>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace morvellattice;

namespace {

// Checks the microcrack table from the whole export down to its parts: the spring walk, the layer
// label, the placement and orientation of a crack, and the rows written from a zone grid. The
// fixture here owns the model and a kernel and records the status messages; a test calls build(),
// sets the broken states it needs by hand, exports, and compares lines and messages. Expected
// numbers are worked out from the same lattice the export reads, so the tests don't depend on
// fixed coordinates. Unit options and seams may be changed after build(), as the kernel is handed
// the address of the model.
struct Microcracks : kerneltest::BasicKernelScope<kerneltest::ProbeKernel> {
    Microcracks() {
        facadetest::describeCubeWithWell(model);
        // The lambda captures this fixture, so the object has to stay where it is while the kernel
        // can still emit. It is connected before build(), so messages sent during initialisation
        // would be recorded too.
        QObject::connect(kernel.get(), &Kernel::updateStatus,
                         [this](const QString& text, int value) { status << qMakePair(text, value); });
    }
    // A failed ASSERT leaves this function but not the calling test, which is why tests check what
    // they need from the lattice themselves.
    void build() {
        kernel->setModelData(&model);
        ASSERT_EQ(QString(), kernel->init(&model, false, {}));
        ASSERT_NE(nullptr, kernel->getGlobal());
    }
    ILattice* lattice() { return const_cast<IGlobal*>(kernel->getGlobal())->getLattice(); }
    // Without a cancel flag from the caller a local one is passed, which stays false and lives
    // just for the call.
    void exportTo(const QString& name, bool subLattice = false, bool* cancel = nullptr) {
        bool own = false;
        MicrocrackTableSettings settings;
        settings.subLattice = subLattice;
        kernel->exportMicrocrackTable(path(name), settings, cancel ? cancel : &own);
    }
    // A file that can't be opened gives an empty list, which a test can tell from a file with a
    // header alone (one line). Empty parts are skipped, so the final line break adds no entry.
    QStringList lines(const QString& name) {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QString lastStatus() const { return status.isEmpty() ? QString() : status.back().first; }

    ModelData model;
    QVector<QPair<QString, int>> status;
};

// Seventeen columns joined by a comma and a space. There is no line break at the end, because
// lines() strips it before the comparison.
const char* const headerSI =
    "x(m), y(m), z(m), Layer, Dip, DipDirection, Radius(m), Counter, Pressure(Pa), Temperature(C), "
    "ProppantConcentration(kg/m2), Aperture(m), Capped Aperture(m), Conductivity(m3), Time(s), Connected, Cluster";
// The same columns in the same order as the SI header, with different units.
const char* const headerField =
    "x(ft), y(ft), z(ft), Layer, Dip, DipDirection, Radius(ft), Counter, Pressure(psi), Temperature(F), "
    "ProppantConcentration(lbm/ft^2), Aperture(in), Capped Aperture(in), Conductivity(mD.ft), Time(sec), Connected, "
    "Cluster";

} // namespace

TEST(MicrocrackExport, refusesWithoutAModelOrFluidNetwork) {
    {
        // build() is not called, so the kernel has no global data to export from.
        Microcracks m;
        m.exportTo("none.csv");
        ASSERT_EQ(1, m.status.size());
        EXPECT_EQ("Unable to find 'Global Model Data'.\nDid you run a simulation?", m.status[0].first);
        EXPECT_TRUE(m.output.warnings.isEmpty()); // no title: no message box
        EXPECT_FALSE(QFile::exists(m.path("none.csv")));
    }
    {
        Microcracks m;
        // Has to come before build(), so that the model is initialised without fluid flow.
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
    // The value sent with the last message is the number of springs walked, not the number of
    // rows: it equals the spring count here although no crack is written.
    EXPECT_EQ(qMakePair(QStringLiteral("Finished exporting microcracks. 0 microcracks exported"), springs),
              m.status.back());

    m.model.useFieldUnits = true;
    m.exportTo("field.csv");
    EXPECT_EQ(QStringList{headerField}, m.lines("field.csv"));

    // Comparing the number of messages shows that the call adds none at all, not even the one that
    // announces the start.
    const int before = m.status.size();
    m.exportTo("sub.csv", true);
    EXPECT_EQ(before, m.status.size());
}

// The walk over the broken springs alone (for a pick that skips the
// others) takes what the full walk takes, in index order, also when events
// at a progress point break springs behind and ahead of the walk and heal
// the next broken one.
TEST(MicrocrackWalk, brokenOnlyTakesWhatTheFullWalkTakes) {
    for (const bool events : {false, true}) {
        SCOPED_TRACE(events ? "springs broken and healed at a progress point" : "no change");
        // runs[0] holds the indices taken by the full walk and runs[1] those of the walk over
        // broken springs; the bool brokenOnly serves as the index.
        std::vector<int64_t> runs[2];
        int64_t at = 0;
        for (const bool brokenOnly : {false, true}) {
            Microcracks m;
            m.build();
            ILattice* lattice = m.lattice();
            const int64_t n = lattice->springCount();
            // Leaves room around the progress point: for n = 201 it lies at 49 + 50 * 2 = 149, so
            // the springs five before and five after it exist.
            ASSERT_GT(n, 200);
            const auto spring = [&](int64_t k) { return const_cast<ISpring*>(lattice->spring(k)); };
            for (int64_t k = 0; k < n; ++k)
                spring(k)->setBrokenState(k % 17 == 3 ? 1 : 0);
            at = 49 + 50 * (n / 100); // a progress point half way
            // Reports a resume at indices 49, 99, 149 and so on, with or without events, so both
            // variants go through the same pauses. For n = 1000 the events fall on 49 + 50 * 10 =
            // 549.
            const auto pause = [&](int64_t i) {
                if ((i + 1) % 50 != 0) return WalkPause::Go;
                if (events && i == at) {
                    // This spring has already been passed, so breaking it now must not bring it
                    // into the result.
                    spring(at - 5)->setBrokenState(1);
                    // This one still lies ahead, so both walks have to pick it up. A walk that had
                    // looked up its next broken spring before the pause would step over it.
                    spring(at + 5)->setBrokenState(1);
                    // The search starts at at + 6, one past the spring just broken, or it would
                    // find that one and heal it again. With every seventeenth spring broken, the
                    // one found is a spring the walk would otherwise have taken next after at + 5.
                    spring(nextBrokenSpring(*lattice->lattice(), at + 6, n))->setBrokenState(0);
                }
                return WalkPause::Resumed;
            };
            // Looks at the state at the moment of the visit, so the full walk drops intact springs
            // itself and gives the reference result.
            const auto pick = [](const ISpring* s) {
                return s->brokenState() != 0 ? SpringPick::Take : SpringPick::Skip;
            };
            std::vector<int64_t>& taken = runs[brokenOnly];
            const auto visit = [&](const ISpring*, const INode*, const INode*, int64_t k, int64_t) {
                taken.push_back(k);
            };
            const morvelxd::IMPIDomain* const domain = lattice->nodeArray().domain(); // none: not split
            EXPECT_TRUE(walkSprings(lattice, nullptr, RankGather(domain), domain, pause, pick, visit, brokenOnly));
        }
        EXPECT_EQ(runs[0], runs[1]);
        // Guards against two walks that agree but are both wrong: the spring broken ahead appears
        // exactly once with events and not at all without, and the one broken behind is absent in
        // both.
        EXPECT_EQ(std::count(runs[1].begin(), runs[1].end(), at + 5), events ? 1 : 0);
        EXPECT_EQ(std::count(runs[1].begin(), runs[1].end(), at - 5), 0);
    }
}

TEST(MicrocrackExport, brokenSpringWithoutFluidElementEndsTheWalk) {
    Microcracks m;
    m.build();
    ILattice* lattice = m.lattice();
    const ISpring* first = nullptr;
    for (int i = 0; i < lattice->springCount(); ++i) {
        ISpring* s = const_cast<ISpring*>(lattice->spring(i));
        // Takes the lowest index without a fluid element, since the walk goes in index order and
        // its error names the first such broken spring it meets.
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
    // the walk failed: the error stays the last word, the header stays in the file
    EXPECT_EQ(QStringLiteral("Error: Unable to find fluid joint for spring ID = %1").arg(first->id()), m.lastStatus());
    EXPECT_EQ(QStringList{headerSI}, m.lines("e.csv"));
}

TEST(MicrocrackExport, layerLabelOfANode) {
    Microcracks m;
    m.build();
    // The cast is needed because node() gives a const pointer and the region number is set further
    // down.
    INode* node = const_cast<INode*>(m.lattice()->node(0));
    ASSERT_NE(nullptr, node);
    EXPECT_EQ("\"Main Rock\"", m.kernel->getLayer(node, true));
    EXPECT_EQ("Main Rock", m.kernel->getLayer(node, false));
    // A null node is accepted and gets the label of the main rock.
    EXPECT_EQ("Main Rock", m.kernel->getLayer(nullptr, false));
    Seam* seam = new Seam;
    m.model.seams.push_back(seam);
    // Region numbers count from zero and labels from one: region 0 takes the material of seams[0]
    // and reads "Layer 1".
    node->node()->regionNumber_ = 0;
    struct Case {
        const char* material;
        bool quoted;
        const char* label;
    };
    const Case cases[] = {
        {"sand", true, "\"Layer 1-sand\""},
        {"sand", false, "Layer 1-sand"},
        {"Sh\"ale", true, "\"Layer 1-Sh\"\"ale\""},
        {"Sh\"ale", false, "Layer 1-Shale"},
        // a separator keeps its quotes, or the row would gain a column
        {"sand, shale", false, "\"Layer 1-sand, shale\""},
        {"sand\nshale", false, "\"Layer 1-sand\nshale\""},
    };
    for (const Case& c : cases) {
        // The same seam gets a new material for each case, so the label has to be formed at the
        // call and not kept from an earlier one.
        seam->setMaterial(c.material);
        EXPECT_EQ(c.label, m.kernel->getLayer(node, c.quoted)) << c.material;
    }
}

namespace {

// The fields of one CSV row (RFC 4180: quoted fields, inner quotes doubled).
QStringList csvFields(const QString& row) {
    // Starts with one empty field, so that back() is valid from the first character on and an
    // empty row still counts as one field.
    QStringList fields(QString{});
    bool inQuotes = false;
    for (int i = 0; i < row.size(); ++i) {
        const QChar c = row[i];
        // Has to be tested before the single quote: "a""b" yields a"b this way, while the branch
        // below would close and reopen the quotes and lose the inner one.
        if (inQuotes && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
            fields.back() += c;
            ++i;
        } else if (c == '"') {
            // A quote opens or closes a quoted part wherever it stands. A blank between the comma
            // and the opening quote therefore stays in the field, and callers trim it.
            inQuotes = !inQuotes;
        } else if (c == ',' && !inQuotes) {
            // A comma inside quotes does not get here and is added as text below, which keeps
            // "sand, shale" one field.
            fields << QString();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

} // namespace

TEST(MicrocrackGeometry, placementTurnsByAnglesOfEitherSign) {
    using microcrack::placed;
    // The reference is subtracted first and the rest is turned about the vertical axis: (2, 2, 3)
    // less (1, 2, 3) is (1, 0, 0), which 90 degrees takes to (0, 1, 0) and -90 degrees to (0, -1,
    // 0). The cosine of 90 degrees is not exactly zero in floating point, hence the small
    // tolerance on x and y, while z takes no part in the turn and must match exactly.
    const DVect3 ref(1.0, 2.0, 3.0);
    const DVect3 turned = placed(DVect3(2.0, 2.0, 3.0), ref, 90.0);
    EXPECT_NEAR(0.0, turned.x(), 1e-15);
    EXPECT_NEAR(1.0, turned.y(), 1e-15);
    EXPECT_EQ(0.0, turned.z());
    const DVect3 negative = placed(DVect3(2.0, 2.0, 3.0), ref, -90.0);
    EXPECT_NEAR(0.0, negative.x(), 1e-15);
    EXPECT_NEAR(-1.0, negative.y(), 1e-15);
    // With no rotation the result is the plain difference, compared without a tolerance.
    const DVect3 zero = placed(DVect3(5.0, 7.0, 9.0), ref, 0.0);
    EXPECT_EQ(DVect3(4.0, 5.0, 6.0), zero);
}

TEST(MicrocrackGeometry, orientationFoldsSteepDips) {
    struct Case {
        double dip, dipDirection, wantDip, wantDipDirection;
    };
    // A dip above 90 loses 90 and its direction gains 180, then the direction is brought into 0 to
    // 360: 120 and 270 become 30 and 450 - 360 = 90.
    const Case cases[] = {
        {120.0, 10.0, 30.0, 190.0}, // dip - 90, not 180 - dip
        {120.0, 270.0, 30.0, 90.0}, // past 360 wraps
        {45.0, -30.0, 45.0, 330.0}, // negative direction
        {90.0, 0.0, 90.0, 0.0},     // 90 itself stays
    };
    for (const Case& c : cases) {
        // Copies, because foldOrientation changes its arguments in place.
        double dip = c.dip, dd = c.dipDirection;
        microcrack::foldOrientation(dip, dd);
        EXPECT_DOUBLE_EQ(c.wantDip, dip) << c.dip << " " << c.dipDirection;
        EXPECT_DOUBLE_EQ(c.wantDipDirection, dd) << c.dip << " " << c.dipDirection;
    }
    // a vertical spring: horizontal crack plane
    double dip = -1.0, dd = -1.0;
    // The crack plane is perpendicular to the spring, so a vertical spring gives dip 0. The
    // direction of a horizontal plane has no meaning and is not checked. The start value of -1
    // would show up if dip were left unwritten.
    microcrack::orientation(DVect3(0.0, 0.0, 0.0), DVect3(0.0, 0.0, 2.0), dip, dd);
    EXPECT_NEAR(0.0, dip, 1e-12);
    // a spring along east: vertical plane
    microcrack::orientation(DVect3(0.0, 0.0, 0.0), DVect3(3.0, 0.0, 0.0), dip, dd);
    EXPECT_NEAR(90.0, dip, 1e-12);
    // A vertical plane may be described by direction 90 or 270; the remainder by 180 is 90 for
    // both.
    EXPECT_NEAR(90.0, std::fmod(dd, 180.0), 1e-12);
}

namespace {

// Breaks the first spring with a fluid element and makes every other spring
// intact; null when the model has none.
const ISpring* breakOneFluidSpring(ILattice* lattice) {
    const ISpring* broken = nullptr;
    for (int i = 0; i < lattice->springCount(); ++i) {
        ISpring* s = const_cast<ISpring*>(lattice->spring(i));
        // True for one spring at most. The rest are set intact in the same pass, including broken
        // ones without a fluid element, which would end the export with an error.
        const bool pick = !broken && s->fluidElement() != nullptr;
        s->setBrokenState(pick ? 1 : 0);
        if (pick) broken = s;
    }
    return broken;
}

QString g(double v) { return QString::number(v, 'g', 6); }

} // namespace

TEST(MicrocrackExport, lineOfABrokenSpringInEachUnitSystem) {
    Microcracks m;
    m.build();
    ILattice* lattice = m.lattice();
    const ISpring* s = breakOneFluidSpring(lattice);
    ASSERT_NE(nullptr, s);
    for (bool field : {false, true}) {
        m.model.useFieldUnits = field;
        m.status.clear();
        // No component is zero, so a shift left out on one axis changes the line. It is subtracted
        // from locations already in the table's units, so it counts as feet in the second pass.
        const DVect3 reference(0.25, -0.5, 1.0);
        bool cancel = false;
        // The settings are filled by position, so a new or moved field in MicrocrackTableSettings
        // changes what these values mean.
        m.kernel->exportMicrocrackTable(m.path("one.csv"), {reference, -30.0, false, false, -1.0, false, 0.5, false},
                                        &cancel);
        const QStringList lines = m.lines("one.csv");
        ASSERT_EQ(2, lines.size());
        EXPECT_EQ("Finished exporting microcracks. 1 microcracks exported", m.lastStatus());

        const DVect3 p1 = lattice->nodePosition(s->end1(), field);
        const DVect3 p2 = lattice->nodePosition(s->end2(), field);
        DVect3 at = s->location(field);
        // A location of exactly zero counts as not set, and the midpoint of the two end nodes
        // stands in. This must be decided before the placement below, which moves the point.
        if (at == DVect3(0.0, 0.0, 0.0)) at = (p1 + p2) * 0.5;
        at = microcrack::placed(at, reference, -30.0); // turned clockwise
        double dip = 0.0, dd = 0.0;
        microcrack::orientation(p1, p2, dip, dd);
        const double radius = 0.5 * lattice->springRadius(s) * (field ? 3.280839895013123 : 1.0);
        const double aperture = s->fluidValue(field, -1.0, 0);
        // In field units the aperture is in inches, so it is divided by 12 to match a density per
        // cubic foot: 0.12 in is 0.01 ft. The product is then a mass per area, as the header says.
        const double proppant = s->fluidValue(false, -1.0, 2) * (field ? aperture / 12.0 : aperture) *
                                m.kernel->getGlobal()->fluidDensity(field);
        // Read in metres and converted here: 0.001 m is about 0.0394 in.
        const double capped = s->fluidValue(false, -1.0, 3) * (field ? 39.37007874015748 : 1.0);
        const QString cluster = m.model.clusterLabel(QString::fromStdString(s->boreholeName(lattice)), false);
        // The blanks after the commas are uneven, with none from Layer to Radius, and the whole
        // line is compared, so the spacing is pinned too.
        const QString want = QStringLiteral("%1, %2, %3, Main Rock,%4,%5,%6,%7, %8, %9, ")
                                 .arg(g(at.x()), g(at.y()), g(at.z()), g(dip), g(dd), g(radius))
                                 .arg(s->breakStamp())
                                 .arg(g(s->matrixPressure(field)), g(s->temperature(field))) +
                             QStringLiteral("%1, %2, %3, %4, %5, %6, %7")
                                 .arg(g(proppant), g(aperture), g(capped), g(s->fluidValue(field, -1.0, 1)),
                                      g(s->breakTime()), lattice->hasActiveFluidJoint(s) ? "Yes" : "No", cluster);
        EXPECT_EQ(want, lines[1]) << field;
        // Keeps the test from passing on a closed crack, where aperture and proppant would be zero
        // whatever the conversion.
        EXPECT_NE(0.0, aperture);
    }
}

TEST(MicrocrackExport, filtersByConnectionAndConductivity) {
    Microcracks m;
    m.build();
    ILattice* lattice = m.lattice();
    const ISpring* s = breakOneFluidSpring(lattice);
    ASSERT_NE(nullptr, s);
    const bool connected = lattice->hasActiveFluidJoint(s);
    // Uses the value printed in the Conductivity column; its size decides, not its sign.
    const bool propped = std::fabs(s->fluidValue(false, -1.0, 1)) > 1e-6;
    struct Case {
        bool connectedOnly, proppedOnly, kept;
    };
    // The two filters combine with "and". What to expect is taken from the spring itself, so the
    // table holds whichever way the model turns out.
    const Case cases[] = {
        {false, false, true},
        {false, true, propped},
        {true, false, connected},
        {true, true, connected && propped},
    };
    for (const Case& c : cases) {
        bool cancel = false;
        MicrocrackTableSettings settings;
        settings.connectedOnly = c.connectedOnly;
        settings.proppedOnly = c.proppedOnly;
        m.kernel->exportMicrocrackTable(m.path("f.csv"), settings, &cancel);
        // One spring is broken, so the file has two lines if it passes the filter and the header
        // alone if not.
        EXPECT_EQ(c.kept ? 2 : 1, m.lines("f.csv").size()) << c.connectedOnly << c.proppedOnly;
    }
}

namespace {

// A grid of zones that list given springs.
struct ListZone final : IZone {
    DCube extent() const override { return {}; }
    const std::vector<const ISpring*>& springs() const override { return list; }
    std::vector<const ISpring*>& springs() override { return list; }
    std::vector<const ISpring*> list;
};

struct ListGrid : IGrid {
    IZone* zone(int32_t index) const override { return const_cast<ListZone*>(&zones[size_t(index)]); }
    int32_t zoneCount() const override { return int32_t(zones.size()); }
    // No point lies in a zone, so springs can be found through the zone lists but not by position.
    int32_t locateZone(const DVect3&) const override { return -1; }
    QString checkConnectivity(const IZone*, const IZone*) const override { return {}; }
    void resetZoneData() override {}
    int32_t nodeCount() const override { return 0; }
    const INode* node(int32_t) const override { return nullptr; }
    std::vector<ListZone> zones;
};

} // namespace

TEST(MicrocrackExport, zoneWalkUsesMidpointsAndTheThreshold) {
    kerneltest::BasicKernelScope<> scope;
    ModelData model;
    facadetest::describeCubeWithWell(model);
    scope.kernel->setModelData(&model);
    ASSERT_EQ(QString(), scope.kernel->init(&model, false, {}));
    ILattice* lattice = const_cast<IGlobal*>(scope.kernel->getGlobal())->getLattice();
    const ISpring* s = breakOneFluidSpring(lattice);
    ASSERT_NE(nullptr, s);
    const ISpring* intact = nullptr;
    for (int i = 0; i < lattice->springCount() && !intact; ++i)
        if (lattice->spring(i)->brokenState() == 0) intact = lattice->spring(i);
    ListGrid grid;
    grid.zones.resize(3);
    // The intact spring must be passed over, and zone 1 keeps an empty list, which must do no harm
    // to the walk.
    grid.zones[0].list = {s, intact};
    grid.zones[2].list = {s}; // listed by two zones: written twice
    const double connectivity = s->fluidValue(false, -1.0, 7);
    // the sub-lattice walk, locations from the origin, no rotation, quoted texts
    const auto subLatticeWalk = [&](double threshold) {
        MicrocrackTableSettings settings;
        settings.reference = DVect3(0.0, 0.0, 0.0);
        settings.subLattice = true;
        settings.connectivityThreshold = threshold;
        return MicrocrackTableExport(*scope.kernel, settings);
    };
    struct Case {
        double threshold;
        int count;
    };
    // The threshold is inclusive: a spring whose connectivity equals it is kept, and 0.5 more
    // drops it from both zones.
    const Case cases[] = {{0.0, 2}, {connectivity, 2}, {connectivity + 0.5, 0}};
    for (const Case& c : cases) {
        QString text;
        QTextStream out(&text);
        bool cancel = false;
        // rows() writes data lines without a header, so its return value has to equal the number
        // of lines.
        const int n = subLatticeWalk(c.threshold).rows(out, nullptr, lattice, &grid, true, &cancel);
        out.flush();
        EXPECT_EQ(c.count, n) << c.threshold;
        const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(c.count, lines.size());
        if (c.count == 0) continue;
        // The place is the midpoint of the end nodes here, not the spring's own location as in the
        // table over the whole lattice.
        const DVect3 mid =
            (lattice->node(s->end1())->position(false) + lattice->node(s->end2())->position(false)) * 0.5;
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("%1, %2, %3, \"Main Rock\",")
                                            .arg(QString::number(mid.x(), 'g', 6), QString::number(mid.y(), 'g', 6),
                                                 QString::number(mid.z(), 'g', 6))))
            << lines[0].toStdString();
        EXPECT_EQ(lines[0], lines[1]);
    }
    // a cancelled walk says so
    QString text;
    QTextStream out(&text);
    bool cancel = true;
    // -1 sets a cancelled walk apart from one that ran through and found 0 rows.
    EXPECT_EQ(-1, subLatticeWalk(0.0).rows(out, nullptr, lattice, &grid, true, &cancel));
}

TEST(MicrocrackExport, rowKeepsItsColumnsWhenTheLayerHoldsASeparator) {
    Microcracks m;
    m.build();
    ILattice* lattice = m.lattice();
    const ISpring* s = breakOneFluidSpring(lattice);
    ASSERT_NE(nullptr, s);
    Seam* seam = new Seam;
    // Holds both a comma and quotes, the two characters that can upset the columns.
    seam->setMaterial("sand, \"tight\" shale");
    m.model.seams.push_back(seam);
    // Puts the first end node into region 0, which the new seam names.
    const_cast<INode*>(lattice->node(s->end1()))->node()->regionNumber_ = 0;
    for (bool quoteTexts : {false, true}) {
        bool cancel = false;
        MicrocrackTableSettings settings;
        settings.quoteTexts = quoteTexts;
        m.kernel->exportMicrocrackTable(m.path("c.csv"), settings, &cancel);
        const QStringList lines = m.lines("c.csv");
        ASSERT_EQ(2, lines.size());
        const QStringList fields = csvFields(lines[1]);
        // Header and row go through the same parser, so the check is on real columns and not on
        // the number of commas.
        EXPECT_EQ(csvFields(lines[0]).size(), fields.size()) << lines[1].toStdString();
        // The comma keeps the field quoted in both modes; the setting decides whether the inner
        // quotes survive or are dropped.
        EXPECT_EQ(quoteTexts ? "Layer 1-sand, \"tight\" shale" : "Layer 1-sand, tight shale", fields.value(3).trimmed())
            << quoteTexts;
    }
}
