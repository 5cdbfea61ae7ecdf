// The model sketch over small model descriptions: its elements (names,
// switches, colours), what each pass draws for the cases that matter, the
// mended faults (stable statistical joints, the azimuth's sign and unit, a
// bad depletion layer, an invalid cluster shape), and save and restore.
// Positions to 1e-9 of the model's length unit.

#include "plotitems/sketch/PlotItemSketchModel.h"

#include "core/IGlobal.h"
#include "core/IJointProp.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/KernelTestSupport.h"
#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"
#include "model/SeamDXF.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudyData.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

using namespace morvellattice;

namespace {

// An absolute bound, not a relative one: at the coordinates used here, up to about 2000,
// neighbouring doubles lie some 2e-13 apart, so rounding in the sines and divisions stays far
// below it.
constexpr double tol = 1e-9;
// Radians in one degree. The expected positions are turned with it independently of the item's own
// conversion, so 30 becomes 0.5236.
constexpr double degree = 0.017453292519943295;

// Compares axis by axis, so a failure names the coordinate that is off. The checks do not stop the
// test, and the remaining axes are still reported.
void expectNear(const DVect3& expected, const DVect3& actual) {
    EXPECT_NEAR(expected.x(), actual.x(), tol);
    EXPECT_NEAR(expected.y(), actual.y(), tol);
    EXPECT_NEAR(expected.z(), actual.z(), tol);
}

// The mean of the corners. It is the centre of a disc only while the corners are evenly spaced and
// none is repeated to close the ring, and the list must not be empty because its size is the
// divisor.
DVect3 centroid(const QVector<DVect3>& corners) {
    DVect3 sum;
    for (const DVect3& c : corners)
        sum += c;
    return sum / double(corners.size());
}

// Holds one model description, the item that draws it and the warnings it raises. The item works
// on a pointer to the model, so a test edits the model and calls generate() again to see the
// change. The model is declared before the item and is therefore destroyed after it.
class Sketch : public testing::Test {
protected:
    void SetUp() override {
        // The three sizes differ on purpose for the checks: 100 is the smallest and 300 the
        // largest, so a result shows which of them the code took. The block reaches from -300 to 0
        // in x and lies evenly about y = 0.
        model.modelType = 1;
        model.length = 300;
        model.width = 200;
        model.height = 100;
        item.setModel(&model);
        // Warnings are collected as "title: text" instead of being shown, so that tests can
        // compare their wording, order and number.
        item.setWarning([this](const QString& title, const QString& text) { warnings << title + ": " + text; });
    }

    void generate() { item.generate(nullptr); }

    QStringList names() const {
        QStringList list;
        // elements() is not a const method; the cast only serves to read the labels.
        auto* e = const_cast<PlotItemSketchModel&>(item).elements();
        for (int i = 0; i < e->size(); ++i)
            list << e->getLabel(i);
        return list;
    }
    // Gives -1 for a name that has no element. Indices are looked up afresh on each call because
    // generate() may append elements.
    int element(const QString& name) { return item.elements()->findLabel(name); }
    // The polygons of one element, in the order drawn.
    QVector<QVector<DVect3>> faces(const QString& name) {
        QVector<QVector<DVect3>> out;
        // A name without an element finds no polygons either, so an empty result does not tell
        // "not drawn" from "no such element". Tests that care about the difference ask element()
        // as well.
        const int e = element(name);
        for (const auto& p : item.polygons()->polygons())
            if (int(p.object) == e) out << p.corners;
        return out;
    }

    ModelData model;
    PlotItemSketchModel item;
    QStringList warnings;
};

// The four elements exist before a model is set, in this order, and later tests rely on it when
// they address the rock as index 0.
TEST_F(Sketch, aNewItemListsItsFourElementsWithKhakiRock) {
    PlotItemSketchModel fresh;
    auto* e = fresh.elements();
    ASSERT_EQ(4, e->size());
    EXPECT_EQ((QStringList{"Rock", "Origin", "Sub-lattice grid", "Tarqa3D Block Model"}),
              (QStringList{e->getLabel(0), e->getLabel(1), e->getLabel(2), e->getLabel(3)}));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(e->getBool(i));
    EXPECT_EQ(QColor(189, 184, 107, 255), e->getColor(0));
    EXPECT_EQ(QStringLiteral("Sketch Model"), fresh.getTypeName());
    EXPECT_EQ(QStringLiteral("sketch"), fresh.getKeyword());
    ASSERT_EQ(1, fresh.getTreeNames().size());
    EXPECT_EQ(QStringLiteral("Sketch Model"), fresh.getTreeNames().front().path);
    EXPECT_TRUE(fresh.getTransparencyActive());
    EXPECT_EQ(75, fresh.getTransparency());
    EXPECT_FALSE(fresh.usesCutPlane());
}

TEST_F(Sketch, withoutAModelNothingIsDrawnOrTouched) {
    item.setModel(nullptr);
    generate();
    EXPECT_TRUE(item.polygons()->polygons().isEmpty());
    // Still the four initial elements: without a model the passes add none of their own.
    EXPECT_EQ(4, item.elements()->size());
}

TEST_F(Sketch, theSmallSampleShowsBlockWellClustersAndNotches) {
    QFile file(QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    BatchSimulation batch;
    ParametricStudyData study(&batch);
    const QStringList read = Kernel::loadXmlFile(file, &model, &batch, &study);
    ASSERT_FALSE(read.isEmpty());
    // The first string of the result is the error text, empty on success. The check above that the
    // list is not empty has to come first, because front() needs an entry.
    ASSERT_EQ(QString(), read.front());
    generate();
    // Elements made while drawing follow the four initial ones in the order the passes create
    // them: joints, histories, boreholes, stages, and the sink last.
    EXPECT_EQ(
        (QStringList{"Rock", "Origin", "Sub-lattice grid", "Tarqa3D Block Model", "DFN", "Cluster pressure history",
                     "Fracture area history", "Cluster flow rate history", "Stage injected volume", "Cracks history",
                     "Boreholes", "Open-hole Completion", "Perforation Tunnel", "Stage-Well 1-Stage 1", "Sink"}),
        names());
    // the 2 m block
    ASSERT_EQ(6, faces("Rock").size());
    // Starts as an empty box, so after the expansions it is the tight bounds of the corners and
    // does not include a stray origin.
    DCube rock;
    for (const auto& f : faces("Rock"))
        for (const DVect3& c : f)
            rock.expand(c);
    expectNear(DVect3(-2, -1, -2), rock.lower());
    expectNear(DVect3(0, 1, 0), rock.upper());
    // three notches of two triangles each, square and normal to east through
    // their clusters
    const auto notches = faces("DFN");
    ASSERT_EQ(6, notches.size());
    // the well: one 20-sided pipe along east at half height
    const auto pipe = faces("Boreholes");
    ASSERT_EQ(20, pipe.size());
    // The pipe's axis runs at y = 0, z = -1. The sum of the two offsets equals the radius only
    // because this corner lies straight above, below or beside the axis; at 45 degrees it would be
    // 1.41 times the radius.
    EXPECT_NEAR(model.boreholes[0].radius, std::abs(pipe[0][1].y()) + std::abs(pipe[0][1].z() + 1), 1e-9);
    // three spheres of 288 faces, each centred on its cluster and on its notch
    const auto spheres = faces("Stage-Well 1-Stage 1");
    // The clusters' faces follow one another, so cluster k owns faces k * 288 to k * 288 + 287,
    // and cluster 1 begins at face 288.
    ASSERT_EQ(3 * 288, spheres.size());
    const auto& clusters = model.boreholes[0].segments[0].clusters;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        DCube box;
        for (int f = 0; f < 288; ++f)
            for (const DVect3& c : spheres[k * 288 + f])
                box.expand(c);
        expectNear(DVect3(clusters[k].originEast, clusters[k].originNorth, clusters[k].originUp), box.centre());
        // Both triangles of a notch are sampled, 2k and 2k + 1. As the notch stands normal to
        // east, any of its corners must have the cluster's east coordinate.
        EXPECT_NEAR(clusters[k].originEast, notches[2 * k][0].x(), tol);
        EXPECT_NEAR(clusters[k].originEast, notches[2 * k + 1][2].x(), tol);
    }
    // the origin text, tied to the rock's colour
    ASSERT_FALSE(item.labels()->labels().isEmpty());
    EXPECT_EQ(QStringLiteral("0,0,0"), item.labels()->labels().front().text);
    EXPECT_EQ(element("Rock"), item.labels()->labels().front().index);
}

TEST_F(Sketch, rockAndOriginFollowTheModel) {
    // One row of the table: the model's type and length and the reference point's east go in; the
    // number of rock faces, the place of the origin text and the edge of the origin box come out.
    struct Case {
        int type;
        double length, east;
        int rockFaces;
        DVect3 text;
        double originEdge;
    };
    // The box's edge is a fiftieth of the length, 500 / 50 = 10 and 50 / 50 = 1, while the text's
    // offset does not shrink in proportion, going from 2 to 0.5. The third row flips only the
    // text's x.
    const Case cases[] = {
        {1, 500, 0, 6, DVect3(2, 0, 2), 10},     // a model 500 long
        {1, 50, 0, 6, DVect3(0.5, 0, 0.5), 1},   // 50 long
        {1, 500, 1000, 6, DVect3(-2, 0, 2), 10}, // reference point east of 1000
        {2, 500, 0, 0, DVect3(2, 0, 2), 10},     // a "lop bench": no rock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        model.modelType = c.type;
        model.length = c.length;
        model.referencePoint = DVect3(c.east, 0, 0);
        generate();
        EXPECT_EQ(c.rockFaces, faces("Rock").size());
        const auto origin = faces("Origin");
        ASSERT_EQ(6, origin.size());
        // The first corner lies a whole edge west of zero, also when the reference point is at
        // 1000: the origin box does not move with it.
        EXPECT_NEAR(-c.originEdge, origin[0][0].x(), tol);
        expectNear(c.text, item.labels()->labels().front().position);
    }
}

// Histories of one type are drawn under one element, but each keeps its own name label. The test
// then contrasts switching a single element with switching the display setting.
TEST_F(Sketch, historiesShareOneElementPerKindAndFollowTheDisplaySetting) {
    History pressure;
    pressure.type = History::FluidPressure;
    pressure.name = "p1";
    pressure.location = DVect3(-10, 0, -10);
    History second = pressure;
    second.name = "p2";
    History cracks;
    cracks.type = History::Cracks;
    cracks.name = "cracks";
    model.histories = {pressure, second, cracks};
    generate();
    // no clusters: spheres of radius min(L, H, W) / 75, boxes of edge 5
    const auto spheres = faces("Fluid pressure history");
    ASSERT_EQ(2 * 288, spheres.size());
    // The smallest model size is 100, which gives a radius of 1.333. Measuring from the first
    // sphere's own location also shows that the faces come in the order of the histories.
    EXPECT_NEAR(100.0 / 75, (spheres[0][0] - pressure.location).mag(), tol);
    const auto boxes = faces("Cracks history");
    ASSERT_EQ(6, boxes.size());
    // A whole edge from zero and not half of one, so the box is not centred on x = 0.
    EXPECT_NEAR(-5, boxes[0][0].x(), tol);
    // The origin text comes first and the three history names follow, which is why "p1" is label
    // 1.
    ASSERT_EQ(4, item.labels()->labels().size());
    EXPECT_EQ(QStringLiteral("p1"), item.labels()->labels()[1].text);
    // For a history at (-10, 0, -10) the name stands at (-10, 5.5, -4.5).
    expectNear(pressure.location + DVect3(0, 5.5, 5.5), item.labels()->labels()[1].position);

    // one element off hides both spheres, their names stay
    item.elements()->setBool(element("Fluid pressure history"), false);
    generate();
    EXPECT_TRUE(faces("Fluid pressure history").isEmpty());
    EXPECT_EQ(4, item.labels()->labels().size());

    // the setting switches every history element, on again all of them
    item.setDisplayHistory(false);
    // The setting writes through to the element's switch at once, before anything is drawn again.
    EXPECT_FALSE(item.elements()->getBool(element("Cracks history")));
    generate();
    EXPECT_TRUE(faces("Cracks history").isEmpty());
    // Switching the setting on also turns on the fluid pressure element that was switched off by
    // itself above, so that single choice does not survive.
    item.setDisplayHistory(true);
    generate();
    EXPECT_EQ(2 * 288, faces("Fluid pressure history").size());
    EXPECT_EQ(6, faces("Cracks history").size());
}

// With field units on, radii are stored in inches and drawn in feet, hence divided by 12. A
// segment's type decides which element it is drawn under.
TEST_F(Sketch, wellsInFieldUnitsAndTheirSegmentKinds) {
    HfBorehole well;
    well.name = "W";
    well.radius = 6; // inches
    Segment plain;
    plain.start = DVect3(0, 0, -100);
    plain.end = DVect3(0, 0, -200);
    // Copies the ends of the plain segment, so the two overlap and only the element tells their
    // faces apart.
    Segment open = plain;
    open.type = Segment::OpenHole;
    open.openHoleTopRadius = 48;
    open.openHoleBottomRadius = 24;
    well.segments = {plain, open};
    model.boreholes = {well};
    model.useFieldUnits = true;
    generate();
    const auto pipe = faces("Boreholes");
    // Twenty faces and not forty: the open-hole segment adds nothing to the plain pipe's element.
    ASSERT_EQ(20, pipe.size());
    // the ring starts at the radius along +y, 6 in drawn as 0.5 ft
    expectNear(DVect3(0, 0.5, -100), pipe[0][1]);
    const auto cone = faces("Open-hole Completion");
    ASSERT_EQ(20, cone.size());
    // The segment is vertical at x = y = 0, so dropping z leaves the distance from its axis.
    // Corner 1 lies on the start ring, 48 / 12 = 4, and corner 2 on the end ring, 24 / 12 = 2.
    EXPECT_NEAR(4.0, DVect3(cone[0][1].x(), cone[0][1].y(), 0).mag(), tol);
    EXPECT_NEAR(2.0, DVect3(cone[0][2].x(), cone[0][2].y(), 0).mag(), tol);

    item.elements()->setBool(element("Boreholes"), false);
    generate();
    EXPECT_TRUE(faces("Boreholes").isEmpty());
    EXPECT_EQ(20, faces("Open-hole Completion").size());
}

TEST_F(Sketch, perforatedSegmentsCarryTheirTunnelsWithThePipe) {
    HfBorehole well;
    well.radius = 0.1;
    well.usesGlobalCoordinate = true;
    Segment s;
    s.type = Segment::PerforationTunnel;
    s.start = DVect3(1000, 2000, -50);
    s.end = DVect3(990, 2000, -50);
    // The segment is 10 long, so 0.5 per unit length gives five stations 2 apart, the first half a
    // spacing from the start.
    s.tunnelsPerLength = 0.5; // stations at 1, 3, 5, 7, 9 m
    s.tunnelsPerPlane = 2;
    s.tunnelLength = 0.5;
    s.tunnelRadius = 0.02;
    s.tunnelRadiusAtTip = 0.01;
    well.segments = {s};
    model.boreholes = {well};
    model.referencePoint = DVect3(1000, 2000, 0);
    model.useFieldUnits = true; // the tunnels' radii are drawn as stored
    generate();
    const auto f = faces("Perforation Tunnel");
    // the tunnels first (20 sides each), then the pipe
    ASSERT_EQ(5 * 2 * 20 + 20, f.size());
    for (int t = 0; t < 10; ++t) {
        SCOPED_TRACE(t);
        // the ring at the root: corner 1 of each of the tunnel's quads
        DVect3 root, tip;
        // Each quad holds one root corner and one tip corner. Averaging the 20 of a kind gives the
        // centre of that ring, from which the radii and the tunnel's length are then measured.
        for (int k = 0; k < 20; ++k) {
            root += f[t * 20 + k][1] / 20.0;
            tip += f[t * 20 + k][2] / 20.0;
        }
        // rooted on the pipe's axis (y = 0, z = -50 after the shift), its
        // radii as stored, 0.5 long
        EXPECT_NEAR(0.0, DVect3(0, root.y(), root.z() + 50).mag(), tol);
        EXPECT_NEAR(0.02, (f[t * 20][1] - root).mag(), tol);
        EXPECT_NEAR(0.01, (f[t * 20][2] - tip).mag(), tol);
        EXPECT_NEAR(0.5, (tip - root).mag(), tol);
    }
    // Face 200 is the first one after the tunnels. Unlike them the pipe is converted from inches,
    // so its radius comes out as 0.1 / 12 = 0.00833.
    const auto& pipe = f[200];
    EXPECT_NEAR(0.1 / 12, DVect3(0, pipe[1].y(), pipe[1].z() + 50).mag(), tol);
    // Corner 1 belongs to the start of the segment: east 1000 less the reference point's 1000 is
    // 0.
    EXPECT_NEAR(0.0, pipe[1].x(), tol);
    // switching plain segments off leaves a perforated one
    item.elements()->setBool(element("Boreholes"), false);
    generate();
    // The pipe of a perforated segment belongs to this element too, so its 20 faces stay with the
    // 200 of the tunnels.
    EXPECT_EQ(220, faces("Perforation Tunnel").size());
}

TEST_F(Sketch, globalClustersTurnByTheAzimuthInRadiansWhateverItsSign) {
    HfBorehole well;
    well.usesGlobalCoordinate = true;
    Segment s;
    s.start = DVect3(1000, 2000, -50);
    s.end = DVect3(1100, 2000, -50);
    ClusterSpecification sphere;
    sphere.originEast = 1010;
    sphere.originNorth = 2000;
    sphere.originUp = -50;
    sphere.radius = 1;
    // The cylinder copies the sphere's centre and radius, so one turned centre serves to check
    // both shapes.
    ClusterSpecification cylinder = sphere;
    cylinder.shape = ClusterSpecification::Cylindrical;
    cylinder.cylinderLength = 2;
    s.clusters = {sphere, cylinder};
    well.segments = {s};
    model.boreholes = {well};
    model.referencePoint = DVect3(1000, 2000, 0);
    // Both signs are tried because the cosine is the same for them: only the north coordinate, +5
    // or -5, shows that the sign was respected.
    for (double azimuth : {30.0, -30.0}) {
        SCOPED_TRACE(azimuth);
        model.azimuth = azimuth;
        generate();
        const double a = azimuth * degree;
        // The cluster lies 10 east of the reference point. Shifted first and then turned by 30
        // degrees it lands at (8.66, 5, -50).
        const DVect3 centre(10 * std::cos(a), 10 * std::sin(a), -50);
        const auto f = faces(QStringLiteral("Stage-") + model.clusterLabel("1-1-1", true));
        // The sphere's 288 faces come first and the cylinder's 24 start at index 288, so the box
        // below must stop before them.
        ASSERT_EQ(288 + 24, f.size());
        DCube box;
        for (int i = 0; i < 288; ++i)
            for (const DVect3& c : f[i])
                box.expand(c);
        expectNear(centre, box.centre());
        // the cylinder along the turned segment, from centre + u to centre - u
        const DVect3 u(std::cos(a), std::sin(a), 0);
        const auto& first = f[288];
        EXPECT_NEAR(1.0, (first[1] - (centre + u)).mag(), tol);
        EXPECT_NEAR(1.0, (first[2] - (centre - u)).mag(), tol);
    }
}

TEST_F(Sketch, anInvalidClusterShapeKeepsWhatWasDrawnAndIsReportedOnce) {
    HfBorehole well;
    Segment s;
    s.end = DVect3(-10, 0, 0);
    ClusterSpecification good;
    good.radius = 1;
    ClusterSpecification bad = good;
    // A value that stands for no shape. The good cluster comes before it in the segment, so its
    // sphere is already drawn when the pass gives up.
    bad.shape = 7;
    s.clusters = {good, bad};
    well.segments = {s};
    model.boreholes = {well};
    EXPECT_NO_THROW(generate());
    // The second run shows two things: the warning is not repeated, and the polygons are rebuilt
    // instead of added to, as the count stays at 288.
    EXPECT_NO_THROW(generate());
    EXPECT_EQ(288, faces(QStringLiteral("Stage-") + model.clusterLabel("1-1-1", true)).size());
    EXPECT_EQ(QStringList{"Sketch Model: Invalid cluster shape"}, warnings);
    // The sink's element is made by a later pass, so its absence shows that drawing stopped at the
    // bad shape.
    EXPECT_EQ(-1, element("Sink")) << "the passes after it did not run";
}

TEST_F(Sketch, statisticalJointsAreSpacedAlongTheirNormalAndStable) {
    auto* set = new JointSetStat;
    set->number = 5;
    // A deviation of 0 makes each draw equal the mean, which turns the random spacing into exact
    // heights that can be compared.
    set->spacing = Distribution(10, 0, Distribution::gaussName);
    set->radius = Distribution(0, 0, Distribution::gaussName);
    set->referencePoint = DVect3(0, 0, -50);
    model.jointSets.push_back(set);
    struct Case {
        int number;
        std::vector<double> heights;
    };
    // Joint i lies at -50 + (i - n / 2) * 10 with the division rounded down. Both 5 and 4 joints
    // therefore start two spacings below, at -70, and only the odd number is symmetric about the
    // reference point.
    const Case cases[] = {{5, {-70, -60, -50, -40, -30}}, {4, {-70, -60, -50, -40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        set->number = c.number;
        generate();
        const auto discs = faces("Joints");
        ASSERT_EQ(int(c.heights.size()), discs.size());
        for (size_t i = 0; i < c.heights.size(); ++i) {
            ASSERT_EQ(16, discs[int(i)].size());
            expectNear(DVect3(0, 0, c.heights[i]), centroid(discs[int(i)]));
            // radius 0: the largest model size
            EXPECT_NEAR(300.0, (discs[int(i)][0] - DVect3(0, 0, c.heights[i])).mag(), tol);
        }
    }
    // with a spread the joints scatter, but the same model draws them again
    // where they were
    set->spacing.setStdDev(3);
    set->radius = Distribution(20, 5, Distribution::uniformName);
    generate();
    const auto first = faces("Joints");
    generate();
    // Compared exactly, without a tolerance: a second run must draw the same random numbers in the
    // same order.
    EXPECT_EQ(first, faces("Joints"));
    // Guards the comparison above. Without scatter the second joint would lie at -60, and equal
    // results would then prove nothing.
    EXPECT_NE(-60.0, centroid(first[1]).z());
}

TEST_F(Sketch, singleJointsReplaceTheSetAndAreDiscs) {
    auto* set = new JointSetStat;
    set->number = 3;
    // Shape 1 gives joints with four corners. The single joint below is still drawn with the 16
    // corners of a disc, so the set's shape does not reach it.
    set->jointShape = 1;
    set->width = 4;
    set->length = 8;
    JointSetStat single;
    single.referencePoint = DVect3(-5, 0, -5);
    single.radius = Distribution(2, 0, Distribution::gaussName);
    set->singleJoints = {single};
    model.jointSets.push_back(set);
    generate();
    const auto f = faces("Joints");
    ASSERT_EQ(1, f.size());
    EXPECT_EQ(16, f[0].size());
    // Without single joints the set falls back on its own number and shape: three joints of four
    // corners.
    set->singleJoints.clear();
    generate();
    ASSERT_EQ(3, faces("Joints").size());
    EXPECT_EQ(4, faces("Joints")[0].size());
}

// Connected fractures can only be found in a built lattice. Without one the pass ends at the
// Fracman set, so the order of the three sets decides what is still drawn.
TEST_F(Sketch, connectedDfnWithoutABuiltModelStopsTheJointPassAtTheFracmanSet) {
    auto* rect = new JointSetRect;
    rect->fractures = {JointFracture{1, {DVect3(0, 0, 0), DVect3(1, 0, 0), DVect3(1, 1, 0)}}};
    auto* fracman = new JointSetFracman;
    fracman->fractures = rect->fractures;
    auto* later = new JointSetRect(*rect);
    model.jointSets = {};
    model.jointSets.push_back(rect);
    model.jointSets.push_back(fracman);
    model.jointSets.push_back(later);
    generate();
    EXPECT_EQ(2, faces("Rectangular DFN").size());
    EXPECT_EQ(1, faces("Fracman DFN").size());
    item.setConnectedOnly(true);
    generate();
    // One fewer than before: the rectangular set after the Fracman set is no longer reached.
    EXPECT_EQ(1, faces("Rectangular DFN").size()) << "the set before it only";
    EXPECT_TRUE(faces("Fracman DFN").isEmpty());
}

TEST_F(Sketch, connectedDfnDrawsEachFractureTouchedByAnActiveFluidJointOnce) {
    kerneltest::KernelScope scope;
    ModelData built;
    facadetest::describeCubeWithWell(built);
    // every id a joint of the cube may carry, twice: the first of an id is
    // drawn, each once
    auto* fracman = new JointSetFracman;
    for (int copy = 0; copy < 2; ++copy)
        for (int32_t id = -1; id < 20; ++id)
            fracman->fractures.push_back(
                JointFracture{id, {DVect3(id, copy, 0), DVect3(id + 1, copy, 0), DVect3(id + 1, copy + 1, 0)}});
    ASSERT_EQ(QString(), scope.kernel->init(&built, false, {}));
    // Added only after init() has built the lattice, so these fractures have no part in the joint
    // ids its springs carry.
    built.jointSets.push_back(fracman);
    // the ids the lattice connects, found the long way, in spring order
    auto* global = const_cast<IGlobal*>(scope.kernel->getGlobal());
    ASSERT_NE(nullptr, global);
    const ILattice* lattice = global->getLattice();
    ASSERT_NE(nullptr, lattice);
    QVector<int32_t> expected;
    for (int64_t i = 0; i < lattice->springCount(); ++i) {
        const ISpring* s = lattice->spring(i);
        // A spring counts only if it has a joint and that joint actively carries fluid. The first
        // test must come first, since jointProp() is used on springs that passed it.
        if (!s->hasJointProp() || !lattice->hasActiveFluidJoint(s)) continue;
        const int32_t id = s->jointProp()->jointId();
        // Ids outside -1 to 19 have no fracture in the set and could not be drawn. An id met again
        // is dropped, so the list keeps the order of first appearance.
        if (id >= -1 && id < 20 && !expected.contains(id)) expected << id;
    }
    // Without this an empty sketch would match an empty expectation and the test would pass for
    // nothing.
    ASSERT_FALSE(expected.isEmpty()) << "the cube's joint carries fluid";
    PlotItemSketchModel sketch;
    sketch.setModel(&built);
    sketch.setConnectedOnly(true);
    sketch.generate(nullptr);
    const int e = sketch.elements()->findLabel(QStringLiteral("Fracman DFN"));
    QVector<int32_t> drawn;
    for (const auto& p : sketch.polygons()->polygons())
        if (int(p.object) == e) {
            EXPECT_EQ(0.0, p.corners[0].y()) << "the first fracture of the id";
            drawn << int32_t(std::lround(p.corners[0].x()));
        }
    // The vectors are compared in order, so this checks the sequence of drawing as well as that
    // each id appears once.
    EXPECT_EQ(expected, drawn);
}

TEST_F(Sketch, dfnTrianglesKeepTheirApexUnderAnAzimuthAndRectangularSetsStayPut) {
    auto* dfn = new JointSetDFN;
    dfn->referencePoint = DVect3(1010, 2000, -5);
    // A stored triangle has only two points; the set's reference point is its third corner, the
    // apex, and is drawn first.
    dfn->triangles = {{DVect3(1020, 2000, -5), DVect3(1010, 2010, -5)}};
    auto* rect = new JointSetRect;
    rect->fractures = {JointFracture{1, {DVect3(1, 2, 3), DVect3(4, 2, 3), DVect3(4, 5, 3)}}};
    model.jointSets.push_back(dfn);
    model.jointSets.push_back(rect);
    model.referencePoint = DVect3(1000, 2000, 0);
    model.azimuth = 30;
    generate();
    const auto t = faces("DFN");
    ASSERT_EQ(1, t.size());
    const double a = 30 * degree;
    // The apex is 10 east of the model's reference point and turns to (8.66, 5, -5). The second
    // corner, 20 east, turns to (17.32, 10, -5).
    expectNear(DVect3(10 * std::cos(a), 10 * std::sin(a), -5), t[0][0]);
    expectNear(DVect3(20 * std::cos(a), 20 * std::sin(a), -5), t[0][1]);
    // Exact equality: rectangular sets are drawn from their stored vertexes, neither shifted by
    // the reference point nor turned.
    EXPECT_EQ(rect->fractures[0].vertexes, faces("Rectangular DFN")[0]);
}

TEST_F(Sketch, seamsByKind) {
    // Appends a seam at the centre of the block, (-150, 0, -50). A size of 0 is left in on purpose
    // in some calls to reach the defaults and the empty cases.
    const auto add = [&](int type, int shape, double length, double width, double thickness, const QString& label) {
        auto* s = new Seam;
        s->setSeamType(type);
        s->setShape(shape);
        s->setLength(length);
        s->setWidth(width);
        s->setThickness(thickness);
        s->setOrigin(DVect3(-150, 0, -50));
        s->setLabel(label);
        model.seams.push_back(s);
    };
    add(Seam::InfinitePlane, 0, 0, 0, 2, QString());
    add(Seam::ClosedVolume, Seam::Rectangular, 0, 10, 4, "box");
    // For a cylinder the width is the swept angle in degrees: 90 of 360 takes 6 of the 24 mantle
    // quads. The cut faces exist only while the sweep is not a full turn.
    add(Seam::ClosedVolume, Seam::Cylinder, 20, 90, 4, "quarter");
    add(Seam::ClosedVolume, Seam::Cylinder, 20, 360, 4, "full");
    add(Seam::ClosedVolume, Seam::Triangular, 0, 0, 0, "flat prism");
    add(Seam::Excavation, 0, 10, 10, 10, "dig");
    generate();
    // a planar seam of thickness 2 at dip 0: two horizontal sections of the
    // block one unit above and below its origin
    const auto plane = faces("Seams");
    ASSERT_EQ(2, plane.size());
    for (int i = 0; i < 2; ++i) {
        DCube box;
        for (const DVect3& c : plane[i])
            box.expand(c);
        expectNear(DVect3(-300, -100, i == 0 ? -49 : -51), box.lower());
        expectNear(DVect3(0, 100, i == 0 ? -49 : -51), box.upper());
    }
    // a box of length 0 takes half the model's length
    const auto box = faces("Closed Volume seams - box");
    ASSERT_EQ(6, box.size());
    EXPECT_NEAR(150.0, (box[0][1] - box[0][0]).mag(), tol);
    // quarter: 6 mantle quads, 2 cut faces, 2 slices; full: 24 quads, 2 rings
    EXPECT_EQ(6 + 2 + 2, faces("Closed Volume seams - quarter").size());
    const auto full = faces("Closed Volume seams - full");
    ASSERT_EQ(24 + 2, full.size());
    EXPECT_EQ(25, full.back().size());
    EXPECT_TRUE(faces("Closed Volume seams - flat prism").isEmpty());
    // The element is there although nothing is drawn for it, so both have to be checked: an empty
    // face list alone would also fit a missing element.
    EXPECT_GE(element("Excavation - dig"), 0);
    EXPECT_TRUE(faces("Excavation - dig").isEmpty());

    // a planar seam whose plane misses the block
    model.seams[0]->setOrigin(DVect3(-150, 0, 500));
    generate();
    EXPECT_TRUE(faces("Seams").isEmpty());
}

// The first character of a layer name picks a seam, counted from one. With two seams "2-sandstone"
// is valid and "3-shale" is not.
TEST_F(Sketch, depletionDomainsAndABadLayer) {
    auto* first = new Seam;
    first->setOrigin(DVect3(0, 0, -40));
    first->setThickness(6);
    auto* second = new Seam;
    second->setOrigin(DVect3(0, 0, -70));
    second->setThickness(10);
    model.seams.push_back(first);
    model.seams.push_back(second);
    DepletionSpecification none;
    none.layerName = "None";
    none.origin = DVect3(-100, 0, -50);
    none.height = 10;
    none.radius1 = 5;
    none.radius2 = 8;
    // Keeps the origin and height of the plain record, so any difference in the drawn heights
    // comes from the seam alone.
    DepletionSpecification layered = none;
    layered.layerName = "2-sandstone";
    DepletionSpecification bad = none;
    bad.layerName = "3-shale";
    // The bad record stands first, so the other two are drawn only if it is skipped and does not
    // end the pass. The index in the message counts from one.
    model.depletionSpecifications = {bad, none, layered};
    generate();
    generate();
    // the bad record is reported once and skipped; the sketch stays on
    EXPECT_EQ(QStringList{"Depletion: Invalid layer specification '3-shale' for depletion index '1'"}, warnings);
    for (int i = 0; i < item.elements()->size(); ++i)
        EXPECT_TRUE(item.elements()->getBool(i)) << item.elements()->getLabel(i).toStdString();
    EXPECT_EQ(6, faces("Rock").size());
    // "None": two vertical cylinders from up + 5 down to up - 5, radii 5 and 8
    const auto plain = faces("Depletion Domain");
    // Each cylinder has 24 mantle quads and 2 end rings. Faces 0 to 25 are the one of radius 5,
    // faces 26 to 51 the one of radius 8.
    ASSERT_EQ(2 * (24 + 2), plain.size());
    DCube inner, outer;
    for (int i = 0; i < 26; ++i)
        for (const DVect3& c : plain[i])
            inner.expand(c);
    for (int i = 26; i < 52; ++i)
        for (const DVect3& c : plain[i])
            outer.expand(c);
    EXPECT_NEAR(-45, inner.upper().z(), tol);
    EXPECT_NEAR(-55, inner.lower().z(), tol);
    // Adding 100 takes out the origin's east of -100, which leaves the radius: an upper bound of
    // -95 gives 5.
    EXPECT_NEAR(5, inner.upper().x() + 100, tol);
    EXPECT_NEAR(8, outer.upper().x() + 100, tol);
    // a layer name beginning with 2 is the second seam's thickness
    const auto layer = faces("Depletion Domain-2-sandstone");
    ASSERT_EQ(52, layer.size());
    DCube l;
    for (const auto& f : layer)
        for (const DVect3& c : f)
            l.expand(c);
    // The second seam lies at -70 with thickness 10, so the top is -65 and the bottom -75; the
    // record's own -50 and height of 10 are not what sets the depth.
    EXPECT_NEAR(-65, l.upper().z(), tol);
    EXPECT_NEAR(-75, l.lower().z(), tol);

    // mended and broken again: reported again
    model.depletionSpecifications = {none};
    generate();
    model.depletionSpecifications = {bad};
    generate();
    EXPECT_EQ(2, warnings.size());
}

// Unnamed domains of a kind share one element, a named one has its own. The display setting acts
// on both.
TEST_F(Sketch, resolutionDomainsShareAnElementPerKindAndFollowTheSetting) {
    ResolutionSpecification a;
    a.seamType = ResolutionSpecification::ClosedVolume;
    a.shape = ResolutionSpecification::Rectangular;
    a.length = 10;
    a.width = 10;
    a.thickness = 10;
    ResolutionSpecification b = a;
    ResolutionSpecification named = a;
    named.resolutionName = "near well";
    model.resolutionSpecifications = {a, b, named};
    generate();
    // Two boxes of six faces, from the two unnamed domains.
    EXPECT_EQ(12, faces("Closed Vol. Resolution Domain").size());
    EXPECT_EQ(6, faces("Resolution - near well").size());
    item.setDisplayResDomain(false);
    generate();
    EXPECT_TRUE(faces("Closed Vol. Resolution Domain").isEmpty());
    EXPECT_TRUE(faces("Resolution - near well").isEmpty());
}

TEST_F(Sketch, sinkAndBlockModelConversions) {
    model.referencePoint = DVect3(100, 200, 0);
    model.azimuth = 30;
    model.fluid.sinkActive = true;
    model.fluid.sinkRadius = 1;
    model.fluid.sinkLength = 10;
    model.fluid.sinkDip = 90; // vertical, downward
    // Less the reference point this is (-10, 0, -20). The sink runs 10 downward from there to -30,
    // and its radius of 1 spans x from -11 to -9. Turned by 30 degrees it would sit at x = -8.66
    // instead.
    model.fluid.sinkCoordinate = DVect3(90, 200, -20);
    model.fluid.sinkUsesGlobalCoordinates = true;
    model.blockModelExtent = DCube(DVect3(100, 200, -10), DVect3(110, 210, 0));
    model.blockModelZones.resize(1);
    model.blockModelUsesGlobalCoordinates = true;
    generate();
    // shifted by the reference point, not turned
    const auto sink = faces("Sink");
    ASSERT_EQ(24 + 2, sink.size());
    DCube s;
    for (const auto& f : sink)
        for (const DVect3& c : f)
            s.expand(c);
    expectNear(DVect3(-11, -1, -30), s.lower());
    expectNear(DVect3(-9, 1, -20), s.upper());
    // the block model's corners are turned with the point conversion
    const auto block = faces("Tarqa3D Block Model");
    ASSERT_EQ(6, block.size());
    const double a = 30 * degree;
    expectNear(DVect3(0, 0, -10), block[0][0]);
    // This corner is 10 east of the reference point and turns to (8.66, 5, -10), unlike the sink,
    // which is only shifted.
    expectNear(DVect3(10 * std::cos(a), 10 * std::sin(a), -10), block[0][1]);

    // The sink stays active; a radius of 0 alone is enough to leave it out.
    model.fluid.sinkRadius = 0;
    generate();
    EXPECT_TRUE(faces("Sink").isEmpty());
}

TEST_F(Sketch, settingsCopySaveAndRestore) {
    // Two settings are moved off their defaults and the history one is left alone, so a copy that
    // mixed up or dropped a flag would show.
    item.setDisplayResDomain(false);
    item.setConnectedOnly(true);
    PlotItemSketchModel copied;
    copied.copy(&item);
    EXPECT_FALSE(copied.getDisplayResDomain());
    EXPECT_TRUE(copied.getDisplayHistory());
    EXPECT_TRUE(copied.getConnectedOnly());

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        item.save(out);
    }
    PlotItemSketchModel restored;
    // The spy has to be connected before the restore, or the signal would be missed.
    QSignalSpy shown(&restored, &PlotItemSketchModel::connectedOnlyChanged);
    {
        QDataStream in(bytes);
        restored.restore(in);
        EXPECT_EQ(QDataStream::Ok, in.status());
    }
    EXPECT_FALSE(restored.getDisplayResDomain());
    EXPECT_TRUE(restored.getDisplayHistory());
    EXPECT_TRUE(restored.getConnectedOnly());
    EXPECT_EQ(1, shown.size()) << "the controls hear of the restored value";

    // a truncated block is refused and leaves the item as it was
    PlotItemSketchModel untouched;
    // Together with the two default settings this makes the item differ from the saved one in
    // three places, so even a partly applied restore is noticed.
    untouched.elements()->setBool(0, false);
    // Cuts of different depth end the data at different places in the block. The same item is used
    // for all three, so anything left behind by one attempt would also fail the next.
    for (int cut : {1, 3, 20}) {
        SCOPED_TRACE(cut);
        QDataStream in(bytes.left(bytes.size() - cut));
        EXPECT_THROW(untouched.restore(in), Exception);
        EXPECT_TRUE(untouched.getDisplayResDomain());
        EXPECT_FALSE(untouched.getConnectedOnly());
        EXPECT_FALSE(untouched.elements()->getBool(0));
        EXPECT_EQ(4, untouched.elements()->size());
    }
}

TEST_F(Sketch, anEmptyBlockKeepsTheDefaults) {
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        PlotItemSketchModel source;
        // The qualified call writes only the base class's part. The block that follows has the
        // right name and version but no content.
        source.morvel3d::PlotItem::save(out);
        morvel3d::SaveBlock block(out, 1, QStringLiteral("PlotItemSketchModel"));
    }
    QDataStream in(bytes);
    // Moved off its default first, so that a restore which reset the settings would be caught.
    item.setConnectedOnly(true);
    item.restore(in);
    EXPECT_TRUE(item.getConnectedOnly()) << "nothing stored, nothing changed";
    EXPECT_TRUE(item.getDisplayHistory());
}

TEST_F(Sketch, clusterColoursRecolourTheElementOfThatName) {
    HfBorehole well;
    well.name = "W";
    Segment s;
    ClusterSpecification k;
    k.radius = 1;
    k.stageName = "S1";
    s.clusters = {k, k, k};
    well.segments = {s};
    model.boreholes = {well};
    generate();
    const QString name = QStringLiteral("Stage-W-S1");
    ASSERT_EQ(3 * 288, faces(name).size()) << "three clusters of one stage, one element";
    // Connected after the first generate(), so colours given when the element was made are not
    // counted.
    QSignalSpy recoloured(item.elements(), &morvel3d::AttList::labelColorChanged);
    item.regenerateClusterColors(QColor(1, 2, 3), name);
    EXPECT_EQ(QColor(1, 2, 3), item.elements()->getColor(element(name)));
    // Setting the colour it already has and naming an unknown element both send no signal, which
    // leaves the count at one.
    item.regenerateClusterColors(QColor(1, 2, 3), name);
    item.regenerateClusterColors(QColor(9, 9, 9), QStringLiteral("no such element"));
    EXPECT_EQ(1, recoloured.size());
}

TEST_F(Sketch, mouseOverNamesThePickOnlyWithoutTransparency) {
    // Transparency is on in a new item, and while it is on there is no text for the point under
    // the mouse.
    EXPECT_TRUE(item.processMouseOver(nullptr, QPoint()).isEmpty());
    item.setTransparencyActive(false);
    EXPECT_TRUE(item.getSurfacePosition(nullptr, QPoint(), 0, nullptr));
    // The expected text is built with the same locale-aware placeholders, so the comparison does
    // not depend on the decimal sign of the machine.
    EXPECT_EQ(QStringList{QStringLiteral("Global coordinates at: %L1  %L2  %L3")
                              .arg(0.0, 0, 'f', 2)
                              .arg(0.0, 0, 'f', 2)
                              .arg(0.0, 0, 'f', 2)},
              item.processMouseOver(nullptr, QPoint()));
}

TEST_F(Sketch, regeneratesOnTheSketchSignalOnly) {
    // Declared before the sketch so that the kernel whose signals it listens to exists first and
    // is destroyed last.
    kerneltest::KernelScope scope;
    PlotItemSketchModel sketch;
    sketch.setModel(&model);
    // Rendering clears the request to regenerate; each of the checks below needs that clean start
    // to show what sets it again.
    sketch.render(nullptr, false, 0);
    ASSERT_FALSE(sketch.getRegenerate());
    emit scope.kernel->updatePlot(0);
    EXPECT_FALSE(sketch.getRegenerate());
    scope.kernel->regenerateSketch();
    EXPECT_TRUE(sketch.getRegenerate());
    // an element switched asks for new polygons
    sketch.render(nullptr, false, 0);
    sketch.elements()->setBool(0, false);
    EXPECT_TRUE(sketch.getRegenerate());
    // drawing itself, which creates elements, asks for nothing more
    model.histories.resize(1);
    model.histories[0].type = History::Cracks;
    // Forces a full pass that has to create the element for the cracks history. Without a guard
    // against its own changes the sketch would request a new pass after each drawing.
    sketch.regenerateRequired(true);
    sketch.render(nullptr, false, 0);
    EXPECT_FALSE(sketch.getRegenerate());
}

TEST_F(Sketch, controlsShowAndSetTheThreeSettings) {
    QWidget parent;
    // The layout installs itself on the parent widget, which then owns it, so the pointer need not
    // be kept.
    new QVBoxLayout(&parent);
    const morvel3d::AWList controls = item.addControls(&parent);
    // At least three, because further controls may follow; only the first three are read by index,
    // and this stops the test before a bad access.
    ASSERT_GE(controls.size(), 3);
    EXPECT_EQ(QStringLiteral("Display Resolution Domains"), controls[0]->title());
    EXPECT_EQ(QStringLiteral("Display History Location"), controls[1]->title());
    EXPECT_EQ(QStringLiteral("Connected DFN"), controls[2]->title());
    EXPECT_EQ(QStringLiteral("If checked only connected DFN will be rendered"), controls[2]->whatsThis());
    // The cast gives null if the tool is not a button, which the next check catches before it is
    // used.
    auto* box = qobject_cast<QAbstractButton*>(controls[2]->toolAt(0));
    ASSERT_NE(nullptr, box);
    EXPECT_FALSE(box->isChecked());
    // Both directions are tried: the setter must tick the box, and a click on the ticked box must
    // clear the setting.
    item.setConnectedOnly(true);
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_FALSE(item.getConnectedOnly());
}

} // namespace
