// The FracMan fracture files on the cube with a well: the microcrack file
// (golden in SI and field units), the square of a spring in global
// coordinates for turned and shifted models, the refusal without
// microcracks, and the joint-set file (golden) with its numbering.

#include "ExportTestSupport.h"

#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/Seam.h"

#include <cmath>

using namespace morvellattice;

namespace {

void exportCracks(exporttest::ExportModel& m, const char* name) {
    bool cancel = false;
    m.kernel->exportMicrocrackFracmanFile(m.path(name), {}, &cancel);
}

DVect3 vectorOf(const QStringList& cols, int from) {
    return DVect3(cols[from].toDouble(), cols[from + 1].toDouble(), cols[from + 2].toDouble());
}

// Every fracture of a FAB file: its first line, its vertex lines and its
// normal line, split at tabs.
struct Fracture {
    QStringList line;
    std::vector<DVect3> corners;
    DVect3 normal;
};

std::vector<Fracture> fracturesOf(const QStringList& lines) {
    std::vector<Fracture> out;
    int at = lines.indexOf("BEGIN FRACTURE") + 1;
    while (at > 0 && at < lines.size() && lines[at] != "END FRACTURE") {
        Fracture f;
        f.line = lines[at].split('\t');
        const int count = f.line.value(2).toInt();
        for (int k = 1; k <= count; ++k)
            f.corners.push_back(vectorOf(lines[at + k].split('\t'), 2));
        f.normal = vectorOf(lines[at + count + 1].split('\t'), 2);
        out.push_back(f);
        at += count + 2;
    }
    return out;
}

} // namespace

TEST(FracmanMicrocracks, fileOfTheBrokenSpringsInEachUnitSystem) {
    exporttest::ExportModel m;
    m.build();
    ASSERT_EQ(2, m.openFluidSprings(2));
    for (bool field : {false, true}) {
        m.model.useFieldUnits = field;
        m.status.clear();
        exportCracks(m, "cracks.fab");
        const QString text = m.text("cracks.fab");
        EXPECT_TRUE(exporttest::matchesGolden(field ? "fracman-cracks-field.fab" : "fracman-cracks-si.fab", text));
        EXPECT_EQ(QStringLiteral("Finished exporting microcracks. 2 microcracks exported. %1")
                      .arg(field ? "Aperture in inches." : "Aperture in meters"),
                  m.lastStatus());
        const std::vector<Fracture> f = fracturesOf(m.lines("cracks.fab"));
        ASSERT_EQ(2u, f.size());
        EXPECT_EQ("1", f[0].line[1]);
        EXPECT_EQ("2", f[1].line[1]);
    }
}

TEST(FracmanMicrocracks, squareAcrossTheSpringInGlobalCoordinates) {
    exporttest::ExportModel m;
    m.build();
    ASSERT_EQ(1, m.openFluidSprings(1));
    const ISpring* s = nullptr;
    for (int64_t i = 0; i < m.lattice()->springCount() && !s; ++i)
        if (m.lattice()->spring(i)->brokenState() != 0) s = m.lattice()->spring(i);
    const DVect3 p1 = m.lattice()->nodePosition(s->end1(), false);
    const DVect3 p2 = m.lattice()->nodePosition(s->end2(), false);
    struct Case {
        double azimuth; // degrees
        DVect3 reference;
    };
    const Case cases[] = {
        {0.0, DVect3(0.0, 0.0, 0.0)},
        {0.0, DVect3(100.0, 200.0, -300.0)},
        {30.0, DVect3(0.0, 0.0, 0.0)},
        {-30.0, DVect3(10.0, 0.0, 0.0)}, // a negative azimuth turns the other way
    };
    for (const Case& c : cases) {
        m.model.azimuth = c.azimuth;
        m.model.referencePoint = c.reference;
        exportCracks(m, "one.fab");
        const std::vector<Fracture> f = fracturesOf(m.lines("one.fab"));
        ASSERT_EQ(1u, f.size()) << c.azimuth;
        const double a = c.azimuth * 0.017453292519943295;
        auto global = [&](const DVect3& p) {
            return DVect3(std::cos(a) * p.x() - std::sin(a) * p.y(), std::sin(a) * p.x() + std::cos(a) * p.y(), p.z()) +
                   c.reference;
        };
        const DVect3 q1 = global(p1), q2 = global(p2);
        const DVect3 centre = (q1 + q2) * 0.5;
        const double length = (q2 - q1).mag();
        const DVect3 normal = (q2 - q1) / length;
        EXPECT_EQ("4", f[0].line[2]);
        ASSERT_EQ(4u, f[0].corners.size());
        for (const DVect3& corner : f[0].corners) {
            const DVect3 r = corner - centre;
            // six significant digits of coordinates up to 300 m
            EXPECT_NEAR(length, r.mag(), 1e-3) << c.azimuth;
            EXPECT_NEAR(0.0, r.x() * normal.x() + r.y() * normal.y() + r.z() * normal.z(), 1e-3) << c.azimuth;
        }
        EXPECT_NEAR(0.0, (f[0].normal - normal).mag(), 1e-5) << c.azimuth;
    }
}

TEST(FracmanMicrocracks, noSelectedSpringLeavesNoFile) {
    exporttest::ExportModel m;
    m.build();
    m.openFluidSprings(0);
    exportCracks(m, "none.fab");
    EXPECT_EQ("There are no microcracks (broken springs) in the model.", m.lastStatus());
    EXPECT_FALSE(QFile::exists(m.path("none.fab")));
}

TEST(FracmanJointSets, statisticalFracmanAndRectangularSetsNumberedInOrder) {
    exporttest::ExportModel m;
    m.build();
    // after the DFN set of the cube: two statistical sets (the second with a
    // zero radius), a FracMan set and a rectangular set
    JointSetStat stat;
    stat.referencePoint = DVect3(-0.5, 0.0, -0.5);
    stat.dipAngle.val() = 30.0;
    stat.dipDirection.val() = 45.0;
    stat.radius.val() = 2.0;
    stat.aperture.val() = 0.001;
    m.model.jointSets.push_back(new JointSetStat(stat));
    stat.radius.val() = 0.0;
    m.model.jointSets.push_back(new JointSetStat(stat));
    JointSetFracman fracman;
    JointFracture triangle;
    triangle.vertexes = {DVect3(0.0, 0.0, 0.0), DVect3(1.0, 0.0, 0.0), DVect3(0.0, 1.0, 0.0)};
    triangle.aperture = 0.002;
    JointFracture empty;
    JointFracture pair;
    pair.vertexes = {DVect3(0.0, 0.0, 0.0), DVect3(0.0, 0.0, 1.0)};
    fracman.fractures = {triangle, empty, triangle, pair};
    m.model.jointSets.push_back(new JointSetFracman(fracman));
    JointSetRect rect;
    JointFracture square;
    square.vertexes = {DVect3(-1.0, -1.0, -0.5), DVect3(0.0, -1.0, -0.5), DVect3(0.0, 0.0, -0.5),
                       DVect3(-1.0, 0.0, -0.5)};
    square.aperture = 0.0005;
    rect.fractures = {square};
    m.model.jointSets.push_back(new JointSetRect(rect));

    bool cancel = false;
    for (bool field : {false, true}) {
        m.model.useFieldUnits = field;
        m.status.clear();
        m.kernel->exportFluidElementsToFracman(m.path("sets.fab"), true, &cancel);
        const QString text = m.text("sets.fab");
        EXPECT_TRUE(exporttest::matchesGolden(field ? "fracman-sets-field.fab" : "fracman-sets-si.fab", text));
        EXPECT_TRUE(m.status.contains(qMakePair(QStringLiteral("DFN joint is not supported!"), 0)));
        EXPECT_EQ(QStringLiteral("Finished exporting microcracks. 6 fluid nodes exported. %1")
                      .arg(field ? "Aperture in inches." : "Aperture in meters"),
                  m.lastStatus());
        const std::vector<Fracture> f = fracturesOf(m.lines("sets.fab"));
        ASSERT_EQ(6u, f.size());
        const char* numbers[] = {"2", "3", "4", "5", "6", "8"};
        for (size_t k = 0; k < f.size(); ++k)
            EXPECT_EQ(numbers[k], f[k].line[1]) << k;
        // the zero radius becomes 1.5 times the largest model size
        const double toMetres = field ? 0.3048 : 1.0;
        const DVect3 centre = (stat.referencePoint + m.model.referencePoint) * toMetres;
        EXPECT_EQ(16u, f[1].corners.size());
        EXPECT_NEAR(1.5 * toMetres, (f[1].corners[0] - centre).mag(), 1e-5);
        // (B - A) x (B - C) of the triangle; no normal for two vertices
        EXPECT_EQ(DVect3(0.0, 0.0, -1.0), f[2].normal);
        EXPECT_EQ(DVect3(0.0, 0.0, 0.0), f[4].normal);
    }
}

TEST(LayerOfAPoint, lastSeamHoldingThePointAsACsvText) {
    exporttest::ExportModel m;
    m.kernel->setModelData(&m.model);
    // two horizontal plane seams 0.2 thick at z = -0.5, the later at z = -0.4
    for (double z : {-0.5, -0.4}) {
        Seam* seam = new Seam;
        seam->setSeamType(Seam::InfinitePlane);
        seam->setOrigin(DVect3(0.0, 0.0, z));
        seam->setThickness(0.2);
        seam->setMaterial(z < -0.45 ? "Sh\"ale" : "sand, tight");
        m.model.seams.push_back(seam);
    }
    struct Case {
        double z;
        bool quoted;
        const char* label;
    };
    const Case cases[] = {
        {-0.58, true, "\"Layer 1-Sh\"\"ale\""},
        {-0.58, false, "Layer 1-Shale"},
        {-0.45, true, "\"Layer 2-sand, tight\""},  // held by both: the later seam
        {-0.45, false, "\"Layer 2-sand, tight\""}, // a separator keeps its quotes
        {0.0, true, "\"Main Rock\""},
        {0.0, false, "Main Rock"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.label, m.kernel->getLayer(DVect3(0.0, 0.0, c.z), c.quoted)) << c.z;
}

// Of five seams the point lies in the second and the fourth; shape 3 and
// excavations hold nothing; a seam in global coordinates is moved into
// the model frame by the reference point and the azimuth.
TEST(LayerOfAPoint, seamKindsAndGlobalCoordinates) {
    exporttest::ExportModel m;
    m.kernel->setModelData(&m.model);
    m.model.azimuth = 90.0;
    m.model.referencePoint = DVect3(0.0, 0.0, 1000.0);
    auto plane = [&](double z, const char* material, int type = Seam::InfinitePlane, int shape = 0) {
        Seam* seam = new Seam;
        seam->setSeamType(type);
        seam->setShape(shape);
        seam->setOrigin(DVect3(0.0, 0.0, z));
        seam->setThickness(0.2);
        seam->setLength(10.0);
        seam->setWidth(10.0);
        seam->setMaterial(material);
        m.model.seams.push_back(seam);
        return seam;
    };
    plane(5.0, "a");
    plane(0.0, "b");
    plane(-5.0, "c");
    plane(0.05, "d");
    plane(0.0, "e", Seam::ClosedVolume, 3);
    plane(0.0, "f", Seam::Excavation);
    // vertical, striking north-south in global coordinates at global x = 10
    Seam* global = plane(1000.0, "g");
    global->setOrigin(DVect3(10.0, 0.0, 1000.0));
    global->setDip(90.0);
    global->setDipDirection(90.0);
    global->setUsesGlobalCoordinate(true);
    struct Case {
        DVect3 point;
        const char* label;
    };
    const Case cases[] = {
        {DVect3(20.0, 20.0, 0.02), "Layer 4-d"},  // in seams 2 and 4
        {DVect3(20.0, 20.0, -0.09), "Layer 2-b"}, // in seam 2 only
        {DVect3(0.0, 10.05, 50.0), "Layer 7-g"},  // turned by the azimuth: model y = 10
        {DVect3(10.05, 0.0, 50.0), "Main Rock"},  // where it would lie unturned
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.label, m.kernel->getLayer(c.point, false)) << c.label;
}

// A triangular seam is the prism the lattice build excludes: as deep below
// its corners as the seam is long, whatever its thickness.
TEST(LayerOfAPoint, aTriangularSeamIsAPrismAsDeepAsTheSeamIsLong) {
    exporttest::ExportModel m;
    m.kernel->setModelData(&m.model);
    Seam* seam = new Seam;
    seam->setSeamType(Seam::ClosedVolume);
    seam->setShape(Seam::Triangular);
    seam->setDip(90.0); // the prism goes straight down from the corners
    seam->setOrigin(DVect3(0.0, 0.0, 0.0));
    seam->setPoint1(DVect3(10.0, 0.0, 0.0));
    seam->setPoint2(DVect3(0.0, 10.0, 0.0));
    seam->setLength(10.0);
    seam->setThickness(0.1);
    seam->setMaterial("wedge");
    m.model.seams.push_back(seam);
    struct Case {
        DVect3 point;
        const char* label;
    };
    const Case cases[] = {
        {DVect3(1.0, 1.0, -0.05), "Layer 1-wedge"},
        {DVect3(1.0, 1.0, -5.0), "Layer 1-wedge"}, // 5 m into a seam 10 m long and 0.1 m thick
        {DVect3(1.0, 1.0, -10.5), "Main Rock"},
        {DVect3(6.0, 6.0, -5.0), "Main Rock"}, // beside the triangle
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.label, m.kernel->getLayer(c.point, false)) << c.point.z();
}

TEST(FracmanMicrocracks, cancelledExportKeepsThePreviousFile) {
    exporttest::ExportModel m;
    m.build();
    ASSERT_EQ(2, m.openFluidSprings(2));
    exportCracks(m, "cracks.fab");
    const QString before = m.text("cracks.fab");
    ASSERT_FALSE(before.isEmpty());
    bool cancel = true; // seen at the first progress point
    m.kernel->exportMicrocrackFracmanFile(m.path("cracks.fab"), {}, &cancel);
    EXPECT_EQ("THE PROCESS WAS CANCELED BY USER!", m.lastStatus());
    EXPECT_EQ(before, m.text("cracks.fab")); // never a file without its closing sections
}
