// Boreholes and well-trajectory pages: item conversions, template entries,
// unnamed boreholes, cluster include lists and stage notices, trajectories
// of repeated names, the stage designs that stages add, missing pages and
// the partial trees of cut files.

#include "PagesTestSupport.h"

#include "model/DesignRecords.h"
#include "model/ModelData.h"
#include "model/WellGeometry.h"
#include "model/WellRecords.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

using morvellattice::ClusterSpecification;
using morvellattice::Data;
using morvellattice::DataBase;
using morvellattice::DbWriter;
using morvellattice::HfBorehole;
using morvellattice::InjectionRate;
using morvellattice::KW;
using morvellattice::ModelData;
using morvellattice::Segment;
using morvellattice::StageDesign;
using morvellattice::WellGeometry;
using morvellattice::XmlReader;

namespace {

// The fixtures for these pages have a folder of their own below the common fixture folder.
QByteArray wellFixture(const char* name) {
    return projecttest::fixture(QStringLiteral("pagesE/") + QLatin1String(name));
}

// Parses document into db; the cursor ends on "data".
void loadPages(DataBase& db, const QByteArray& document) {
    projecttest::Parsed p = projecttest::parse(document);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    db.root = p.root;
    db.version = p.version;
    // Has to follow the assignment of the root, so that the search for "data" starts in the new
    // tree.
    db.reset();
    ASSERT_TRUE(db.enter(QStringLiteral("data")));
}

// Both arguments go into one arg call, which fills the markers in a single pass. A stage name
// containing "%2" would therefore not be expanded again.
QString verifyNotice(const char* stage, const char* where) {
    return QStringLiteral("Please verify: assigned stage '%1' to cluster located at %2")
        .arg(QString::fromUtf8(stage), QLatin1String(where));
}

} // namespace

TEST(BoreholesPage, readsBoreholesSegmentsClustersAndIntervals) {
    DataBase db;
    loadPages(db, wellFixture("boreholes-page.xml"));
    // Kept to check that the reader puts the cursor back, since the next page is looked up from
    // the same node.
    Data* data = db.currentNode();
    ModelData model;
    const QStringList messages = db.populateBoreholesPage(&model);
    EXPECT_EQ(data, db.currentNode());
    // One notice per cluster of segment 1 that took its stage name; none
    // for the clusters read before the "stage name" of segment 2.
    EXPECT_EQ((QStringList{verifyNotice("Stage 1", "(1.23457e+06,0.1,-2999.99)"), verifyNotice("Stage 1", "(0,0,0)")}),
              messages);

    // Both template entries are dropped; unnamed boreholes are numbered by
    // the boreholes kept.
    ASSERT_EQ(3u, model.boreholes.size());
    // The number is the borehole's position among those kept, counted from 1. The named borehole
    // in between counts too, so the second unnamed one is "-3" and not "-2".
    EXPECT_EQ(QStringLiteral("-1"), model.boreholes[0].name);
    EXPECT_EQ(QStringLiteral("-3"), model.boreholes[2].name);
    // Both unnamed boreholes hold just the defaults, so this also pins the default radius of 0.2.
    for (size_t i : {0u, 2u}) {
        const HfBorehole& b = model.boreholes[i];
        EXPECT_EQ(0.2, b.radius);
        EXPECT_EQ(0.0, b.pipingRate);
        EXPECT_TRUE(b.segments.empty());
        EXPECT_TRUE(b.injectionRates.empty());
    }

    const HfBorehole& b = model.boreholes[1];
    EXPECT_EQ(QStringLiteral("Horizontal Ø"), b.name);
    // Exact comparison works for the values read from the file: the decimal text and the literal
    // here both round to the nearest double.
    EXPECT_EQ(0.15, b.radius); // the later item wins
    EXPECT_EQ(2.5, b.pipingRate);
    EXPECT_EQ(0.08, b.injectionRate);
    EXPECT_TRUE(b.usesGlobalCoordinate);
    EXPECT_FALSE(b.applyProppantIntoClusters);
    EXPECT_EQ(0, b.latticeLink);

    // Two "segments" groups in document order, the template segment left out.
    ASSERT_EQ(3u, b.segments.size());
    // This segment sets nearly all of its items to values other than the defaults, so an item
    // stored in the wrong field shows up. Compare b.segments[2] below, which has no items.
    const Segment& s = b.segments[0];
    EXPECT_EQ(DVect3(1, 2, -3000), s.start);
    EXPECT_EQ(DVect3(101, -2, -3000.5), s.end);
    EXPECT_EQ(Segment::PerforationTunnel, s.type);
    EXPECT_EQ(4.0, s.tunnelsPerLength);
    EXPECT_EQ(0.3, s.tunnelLength);
    EXPECT_EQ(60.0, s.tunnelPhasing);
    EXPECT_EQ(0.0, s.tunnelInitialOrientation);
    EXPECT_EQ(0.01, s.tunnelRadius);
    EXPECT_EQ(3, s.tunnelsPerPlane);
    EXPECT_TRUE(s.zedEredActive);
    EXPECT_TRUE(s.zedEredRemoveMaterial);
    EXPECT_EQ(0.4, s.zedEredDistance);
    EXPECT_EQ(0.02, s.zedEredInclinedRadius);
    EXPECT_EQ(0.005, s.tunnelRadiusAtTip);
    EXPECT_EQ(30.0, s.zedEredAngle);
    EXPECT_EQ(QStringLiteral("Stage 1"), s.tunnelStageName);
    EXPECT_EQ(0.11, s.openHoleTopRadius);
    EXPECT_EQ(0.12, s.openHoleBottomRadius);
    EXPECT_EQ(3200.0, s.measuredDepth);
    EXPECT_TRUE(s.linerInstallInterface);
    EXPECT_EQ(1e-4, s.linerInterfaceAperture);
    EXPECT_EQ(0.02, s.linerThickness);
    EXPECT_EQ(0.05, s.linerResolution);
    EXPECT_TRUE(s.linerInstallCement);
    EXPECT_EQ(0.03, s.linerCementThickness);
    EXPECT_TRUE(s.tunnelPressureLossActive);
    EXPECT_EQ(0.7, s.tunnelPerforationFactor);
    EXPECT_EQ(0.8, s.tunnelDischargeCoefficient);
    EXPECT_EQ(0.0, s.temperature); // not in the file
    EXPECT_EQ(QStringLiteral("Loose"), s.temperatureMode);

    ASSERT_EQ(3u, s.clusters.size()); // the template cluster left out
    const ClusterSpecification& c = s.clusters[0];
    EXPECT_EQ(10.25, c.originEast);
    EXPECT_EQ(-0.5, c.originNorth);
    EXPECT_EQ(-3000.125, c.originUp);
    EXPECT_EQ(1.5, c.radius);
    EXPECT_EQ(9.5, c.distanceFromSegmentStart);
    EXPECT_TRUE(c.pressureLossActive);
    EXPECT_EQ(6, c.numberOfPerforations);
    EXPECT_EQ(0.02, c.perforationDiameter);
    EXPECT_EQ(0.5, c.perforationFactor);
    EXPECT_EQ(0.7, c.dischargeCoefficient);
    EXPECT_EQ(ClusterSpecification::Cylindrical, c.shape);
    EXPECT_EQ(3.0, c.cylinderLength);
    EXPECT_TRUE(c.selectFluidNodes);
    // The list is kept as a set, so order and repeats in the file make no difference.
    EXPECT_EQ((std::set<uint32_t>{3, 7}), c.jointSetIncludeList);
    EXPECT_EQ(QStringLiteral("Own stage"), c.stageName); // its own name stays
    EXPECT_TRUE(s.clusters[1].jointSetIncludeList.empty());
    // A cluster without items: the defaults, and the segment's stage.
    const ClusterSpecification& d = s.clusters[2];
    EXPECT_EQ(12, d.numberOfPerforations);
    EXPECT_EQ(0.01, d.perforationDiameter);
    EXPECT_EQ(0.807249, d.perforationFactor);
    EXPECT_EQ(0.89, d.dischargeCoefficient);
    EXPECT_EQ(ClusterSpecification::Spherical, d.shape);
    EXPECT_EQ(QStringLiteral("Stage 1"), d.stageName);

    // The stage name after the clusters reaches no cluster; an empty depth reads 0.
    const Segment& s2 = b.segments[1];
    // Items are applied in document order: clusters take the stage name known when their group is
    // read, and a later one is not applied to them afterwards.
    ASSERT_EQ(1u, s2.clusters.size());
    EXPECT_TRUE(s2.clusters[0].stageName.isEmpty());
    EXPECT_EQ(0.0, s2.measuredDepth);
    EXPECT_TRUE(s2.tunnelStageName.isEmpty());
    // A segment without items: the defaults.
    const Segment& s3 = b.segments[2];
    EXPECT_EQ(1.0, s3.tunnelsPerLength);
    EXPECT_EQ(1, s3.tunnelsPerPlane);
    EXPECT_EQ(90.0, s3.tunnelInitialOrientation);
    EXPECT_EQ(Segment::ClusterSegment, s3.type);
    EXPECT_TRUE(s3.clusters.empty());

    ASSERT_EQ(2u, b.injectionRates.size()); // the template interval left out
    // The interval is of type Pressure, and its values are stored in the same two fields that a
    // rate would use, so the type has to be read along with them.
    const InjectionRate& r = b.injectionRates[0];
    EXPECT_EQ(0.0, r.startTime);
    EXPECT_EQ(600.0, r.finishTime);
    EXPECT_EQ(InjectionRate::Pressure, r.boundaryConditionType);
    EXPECT_EQ(2e7, r.initialValue);
    EXPECT_EQ(3e7, r.finalValue);
    EXPECT_EQ(10.0, r.initialProppantConcentration);
    EXPECT_EQ(20.0, r.finalProppantConcentration);
    EXPECT_EQ(50.0, r.fluidVolume);
    EXPECT_EQ(QStringLiteral("Slickwater"), r.fluidType);
    EXPECT_EQ(QStringLiteral("Sand"), r.proppantType);
    EXPECT_EQ(QStringLiteral("40/70"), r.proppantSize);
    EXPECT_EQ(QStringLiteral("Stage 1"), r.stageName);
    // An interval without these items is a Rate with zero times, an auxiliary flag that is set and
    // a factor of 1.
    const InjectionRate& e = b.injectionRates[1];
    EXPECT_EQ(InjectionRate::Rate, e.boundaryConditionType);
    EXPECT_EQ(0.0, e.finishTime);
    EXPECT_TRUE(e.fluidType.isEmpty());
    EXPECT_TRUE(e.auxiliaryFlag);
    EXPECT_EQ(1.0, e.auxiliaryFactor);
}

TEST(BoreholesPage, appendsToTheBoreholesAlreadyHeld) {
    DataBase db;
    loadPages(db, projecttest::projectWith("<page name=\"boreholes\"><properties>"
                                           "<group name=\"a\"/><group name=\"b\" prototype=\"yes\"/>"
                                           "<group name=\"c\"><item name=\"name\">Kept</item></group>"
                                           "</properties></page>"));
    ModelData model;
    // The page is read into a list that already holds two boreholes; these have to stay in front
    // and untouched.
    model.boreholes.resize(2);
    model.boreholes[0].name = QStringLiteral("old");
    EXPECT_TRUE(db.populateBoreholesPage(&model).isEmpty());
    ASSERT_EQ(4u, model.boreholes.size());
    EXPECT_EQ(QStringLiteral("old"), model.boreholes[0].name);
    // Numbering counts the boreholes held before: "a" becomes the third entry and so "-3". The
    // template "b" takes up no place, which makes "Kept" the fourth.
    EXPECT_EQ(QStringLiteral("-3"), model.boreholes[2].name);
    EXPECT_EQ(QStringLiteral("Kept"), model.boreholes[3].name);
}

// The template contains a segment with a stage name and a cluster without one, which would give a
// notice in a real borehole. Dropping the template has to drop its contents before any notice is
// made.
TEST(BoreholesPage, onlyTheTemplateGivesNoBoreholeAndNoMessage) {
    DataBase db;
    loadPages(db, projecttest::projectWith("<page name=\"boreholes\"><properties hint=\"h\">"
                                           "<group name=\"borehole\" prototype=\"yes\">"
                                           "<group name=\"segments\"><group name=\"s\"><item name=\"stage name\">S"
                                           "</item><group name=\"clusters\"><group name=\"c\"/></group></group>"
                                           "</group></group></properties></page>"));
    ModelData model;
    EXPECT_TRUE(db.populateBoreholesPage(&model).isEmpty());
    EXPECT_TRUE(model.boreholes.empty());
}

TEST(Clusters, jointSetIncludeLists) {
    struct Case {
        const char* list;
        std::set<uint32_t> ids;
        bool refused;
    };
    // Blank entries and zeros are skipped, repeats collapse, and "2.0" counts as 2. The limits are
    // those of uint32_t: 4294967295 is accepted, while 4294967296, a negative number or a word
    // refuses the whole list, even when the entries before it are valid.
    const Case cases[] = {
        {"3,,0,3,7", {3, 7}, false},
        {"", {}, false},
        {"12", {12}, false},
        {"5,2.0", {2, 5}, false},
        {",,,", {}, false},
        {"4294967295", {4294967295u}, false},
        {"9,8,9,1", {1, 8, 9}, false},
        {"3,x,7", {}, true},
        {"5,-1", {}, true},
        {"4294967295,4294967296", {}, true},
    };
    for (const Case& c : cases) {
        // readClusters is static and works on a plain node, so these cases need no document and no
        // cursor.
        Data clusters(QStringLiteral("clusters"), KW::Group);
        Data* cluster = clusters.addChild(QStringLiteral("cluster 1"), KW::Group, QString());
        // A later list replaces an earlier one.
        cluster->addChild(QStringLiteral("joint set include list"), KW::String, QStringLiteral("99"));
        cluster->addChild(QStringLiteral("joint set include list"), KW::String, QString::fromLatin1(c.list));
        Segment segment;
        if (c.refused) {
            EXPECT_THROW(DataBase::readClusters(clusters, segment, QString()), morvellattice::item::ValueError)
                << c.list;
            // The checks below would read the same refused list again, this time with nothing to
            // catch the exception.
            continue;
        }
        // With an empty default stage no name is assigned, so no notice is due.
        EXPECT_TRUE(DataBase::readClusters(clusters, segment, QString()).isEmpty()) << c.list;
        ASSERT_EQ(1u, segment.clusters.size()) << c.list;
        EXPECT_EQ(c.ids, segment.clusters[0].jointSetIncludeList) << c.list;
    }
}

TEST(Clusters, defaultStageNameAndItsNotice) {
    struct Case {
        const char* defaultStage;
        const char* ownStage; // null: no item
        double east, north, up;
        const char* stageAfter;
        const char* notice; // null: none
    };
    // An empty "stage name" item counts as no name, so the default is assigned and reported.
    // Coordinates appear with six significant digits: 1234564 reads 1.23456e+06, while 100000 is
    // short enough to stay without an exponent.
    const Case cases[] = {
        {"", nullptr, 1, 2, 3, "", nullptr},
        {"Stage 2", nullptr, 1, 2, 3, "Stage 2",
         "Please verify: assigned stage 'Stage 2' to cluster located at (1,2,3)"},
        {"Stage 2", "", 0.000123456789, -1e-7, 123456789, "Stage 2",
         "Please verify: assigned stage 'Stage 2' to cluster located at (0.000123457,-1e-07,1.23457e+08)"},
        {"Stage 2", "Mine", 1, 2, 3, "Mine", nullptr},
        {"Étape 1", nullptr, -0.5, 100000, 1234564, "Étape 1",
         "Please verify: assigned stage 'Étape 1' to cluster located at (-0.5,100000,1.23456e+06)"},
    };
    for (const Case& c : cases) {
        Data clusters(QStringLiteral("clusters"), KW::Group);
        Data* cluster = clusters.addChild(QStringLiteral("cluster"), KW::Group, QString());
        // Seventeen significant digits carry a double through text unchanged, so the rounding seen
        // in the notice comes from the notice alone.
        cluster->addChild(QStringLiteral("origin east"), KW::Double, QString::number(c.east, 'g', 17));
        cluster->addChild(QStringLiteral("origin north"), KW::Double, QString::number(c.north, 'g', 17));
        cluster->addChild(QStringLiteral("origin up"), KW::Double, QString::number(c.up, 'g', 17));
        if (c.ownStage) cluster->addChild(QStringLiteral("stage name"), KW::String, QString::fromUtf8(c.ownStage));
        Segment segment;
        segment.clusters.resize(1); // appended after what the segment holds
        const QStringList messages = DataBase::readClusters(clusters, segment, QString::fromUtf8(c.defaultStage));
        const QStringList expected = c.notice ? QStringList{QString::fromUtf8(c.notice)} : QStringList{};
        EXPECT_EQ(expected, messages) << c.defaultStage;
        ASSERT_EQ(2u, segment.clusters.size());
        // Index 1 is the cluster just read; index 0 is the empty one the segment held beforehand.
        EXPECT_EQ(QString::fromUtf8(c.stageAfter), segment.clusters[1].stageName) << c.defaultStage;
    }
}

TEST(WellTrajectoryPage, readsTrajectoriesStationsStagesAndTheirDesigns) {
    DataBase db;
    loadPages(db, wellFixture("well-trajectory-page.xml"));
    Data* data = db.currentNode();
    ModelData model;
    // A design that the table holds before the page is read. The page has a stage using this name,
    // which must not overwrite or reset it.
    StageDesign x;
    x.name = "Design X";
    x.numberOfClusters = 5;
    model.stageDesigns.insert(QStringLiteral("Design X"), x);

    EXPECT_TRUE(db.populateWellTrajectoryPage(&model).isEmpty());
    EXPECT_EQ(data, db.currentNode());

    // First of each name kept, the unnamed one under the empty name, the
    // templates dropped; the map is ordered by the UTF-8 bytes.
    std::vector<std::string> names;
    // Iterating gives the keys in map order, so the comparison covers the names and their order at
    // once.
    for (const auto& w : model.wellGeometries)
        names.push_back(w.first);
    // The literal is split after \xbc because a hex escape takes in every hex digit that follows,
    // and the "d" of the name would otherwise become part of it.
    EXPECT_EQ((std::vector<std::string>{"",
                                        "Bohrung S\xc3\xbc"
                                        "d",
                                        "Well A", "Well B"}),
              names);
    EXPECT_EQ(0.4, model.wellGeometries.at("").radius);

    // Looked up with at(), which throws for a missing name; operator[] would add an empty
    // trajectory and hide the failure.
    const WellGeometry& w = model.wellGeometries.at("Well B");
    EXPECT_EQ("Well B", w.name);
    EXPECT_EQ(0.1, w.radius);
    EXPECT_TRUE(w.usesGlobalCoordinate);
    EXPECT_TRUE(w.built);
    EXPECT_EQ(100.0, w.locationEast);
    EXPECT_EQ(-200.0, w.locationNorth);
    EXPECT_EQ(5.5, w.locationTop);
    ASSERT_EQ(2u, w.surveyStations.size()); // the template station left out
    EXPECT_EQ(3000.0, w.surveyStations[0].measuredDepth);
    EXPECT_EQ(2900.0, w.surveyStations[0].trueVerticalDepth);
    EXPECT_EQ(45.0, w.surveyStations[0].azimuth);
    EXPECT_EQ(88.0, w.surveyStations[0].inclination);
    EXPECT_EQ(12.0, w.surveyStations[0].northing);
    EXPECT_EQ(-13.0, w.surveyStations[0].easting);
    // The second station shows how a value left out or empty reads: the inclination comes out as
    // 0.
    EXPECT_EQ(0.0, w.surveyStations[1].measuredDepth);
    EXPECT_EQ(90.0, w.surveyStations[1].azimuth);
    EXPECT_EQ(0.0, w.surveyStations[1].inclination); // empty

    // Stages in document order, the template stage left out; a stage
    // without "stage name" is named after its design.
    struct Stage {
        const char* stage;
        const char* design;
        double top;
    };
    // The third stage has no name of its own and so appears under "New Design". The fourth names
    // no design, and its empty design name turns up as a key of the design table below.
    const Stage stages[] = {
        {"S1", "Design X", 3100}, {"S2", "New Design", 3200.5}, {"New Design", "New Design", 3300}, {"S4", "", 3400}};
    ASSERT_EQ(4, w.stages.size());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QString::fromUtf8(stages[i].stage), w.stages[i].stageName) << i;
        EXPECT_EQ(QString::fromUtf8(stages[i].design), w.stages[i].stageDesignName) << i;
        EXPECT_EQ(stages[i].top, w.stages[i].measuredDepth) << i;
    }

    // Designs the table lacked are added; the one it held stays as it was.
    EXPECT_EQ((QStringList{"", "A Design", "Design X", "Dropped Well Design", "New Design"}),
              model.stageDesigns.keys());
    const StageDesign& held = model.stageDesigns[QStringLiteral("Design X")];
    // Still the 5 set above. The resolution is also as it was, so the values given by the stage
    // did not reach the held design.
    EXPECT_EQ(5, held.numberOfClusters);
    EXPECT_EQ(0.0, held.resolution());

    const StageDesign& n = model.stageDesigns[QStringLiteral("New Design")];
    // A freshly constructed design serves as the reference, so these checks follow along when a
    // default changes.
    const StageDesign defaults;
    EXPECT_EQ("New Design", n.name);
    EXPECT_FALSE(n.installVariableResolution);
    EXPECT_EQ(25.0, n.resolution());
    EXPECT_EQ(40.0, n.resolutionLength());
    EXPECT_EQ(12.0, n.resolutionHeight());
    EXPECT_EQ(defaults.resolutionWidth(), n.resolutionWidth()); // a design-table item only
    EXPECT_EQ(defaults.overrideWidth, n.overrideWidth);
    EXPECT_EQ(135.0, n.resolutionDipDirection());
    EXPECT_EQ(StageDesign::Input, n.resolutionDipDirectionType);
    EXPECT_FALSE(n.createResolutionLayers);
    // Two stages use this design. The first creates it from its items; by the second the name is
    // already in the table, so it is treated like "Design X" and left alone.
    EXPECT_EQ(3, n.numberOfResolutionLayers); // the later stage of this name changes nothing
    EXPECT_EQ(2.5, n.firstLayerDimension);
    EXPECT_EQ(1.5, n.layerDimensionFactor);
    EXPECT_EQ(2.0, n.layerResolutionFactor);
    // The cluster values carry over from the earlier child of the group.
    EXPECT_EQ(6, n.numberOfClusters);
    EXPECT_EQ("Cluster \xc3\x98", n.clusterDesignName);
    EXPECT_EQ(15.0, n.spacingBetweenClusters);

    // A design without items: the defaults; an empty "clusters" group
    // leaves the cluster values alone.
    for (const char* name : {"", "A Design", "Dropped Well Design"}) {
        // The name is the one field expected to differ from the defaults: each added design is
        // given its key as its name.
        const StageDesign& d = model.stageDesigns[QString::fromUtf8(name)];
        EXPECT_EQ(name, d.name);
        EXPECT_EQ(defaults.numberOfClusters, d.numberOfClusters) << name;
        EXPECT_EQ(defaults.clusterDesignName, d.clusterDesignName) << name;
        EXPECT_EQ(defaults.installVariableResolution, d.installVariableResolution) << name;
        EXPECT_EQ(defaults.resolutionDipDirectionType, d.resolutionDipDirectionType) << name;
        EXPECT_EQ(defaults.numberOfResolutionLayers, d.numberOfResolutionLayers) << name;
        EXPECT_EQ(defaults.layerResolutionFactor, d.layerResolutionFactor) << name;
        EXPECT_EQ(defaults.resolutionDomain.seamType, d.resolutionDomain.seamType) << name;
    }
}

// A value not of its item's kind is refused with its page and record, in
// a borehole, its schedule and a trajectory's stations.
TEST(WellPages, aValueNotOfItsKindIsRefused) {
    using Reader = std::function<void(DataBase&, ModelData&)>;
    // Both readers are wrapped in one type so that the table below can choose one for each case.
    // The messages they return are ignored, because a refusal arrives another way.
    const Reader boreholes = [](DataBase& db, ModelData& m) { db.populateBoreholesPage(&m); };
    const Reader trajectories = [](DataBase& db, ModelData& m) { db.populateWellTrajectoryPage(&m); };
    // The refusal names the innermost record, so a bad value in a schedule or a station is
    // reported under "interval 1" or "station 1" and not under the enclosing "w". Flag words are
    // case-sensitive: "Yes" is refused where "yes" is accepted.
    struct Case {
        const char* page;
        const char* group;
        // Refers to one of the two readers above, which outlive the table.
        const Reader& read;
        const char* refusal;
    } const cases[] = {
        {"boreholes", "<item name=\"radius\">0.2m</item>", boreholes,
         "record 'w': the item 'radius' has the value '0.2m', which is not a number."},
        {"boreholes", "<item name=\"apply propprnt into clusters\">Yes</item>", boreholes,
         "record 'w': the item 'apply propprnt into clusters' has the value 'Yes', which is not a flag word (yes or "
         "no)."},
        {"boreholes",
         "<group name=\"injection rates\"><group name=\"interval 1\">"
         "<item name=\"initial injection rate\">6.0e-03x</item></group></group>",
         boreholes,
         "record 'interval 1': the item 'initial injection rate' has the value '6.0e-03x', which is not a number."},
        {"well trajectory page",
         "<group name=\"segments\"><group name=\"station 1\"><item name=\"inclination\">steep</item></group>"
         "</group>",
         trajectories, "record 'station 1': the item 'inclination' has the value 'steep', which is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        // The fragment is placed in a record named "w", which is a borehole on one page and a
        // trajectory on the other.
        const QByteArray page = QByteArray("<page name=\"") + c.page + "\"><properties><group name=\"w\">" + c.group +
                                "</group></properties></page>";
        auto db = projecttest::loadDataBase(projecttest::projectWith(page.constData()));
        ASSERT_TRUE(db->enter(QStringLiteral("data")));
        ModelData model;
        const QString refusal = projecttest::refusalOf(*db, [&] { c.read(*db, model); });
        // The cases list the message from the record on; the line and the page name in front are
        // the same for all and are added here.
        EXPECT_EQ(QStringLiteral("Line 1, page '%1', %2").arg(QString::fromUtf8(c.page), QString::fromUtf8(c.refusal)),
                  refusal);
    }
}

TEST(WellPages, missingPagesAndPropertiesAreReportedAndTheNextPageIsRead) {
    struct Case {
        const char* body;
        const char* boreholes;
        const char* trajectories;
    };
    // Names have to match exactly: "Boreholes", "well trajectory" and "properties x" are not
    // found. The trajectory messages name the page differently: "well trajectory page" when the
    // page itself is missing, "well trajectory/properties" when its properties are. A null means
    // that no message is expected, as for pages with empty properties.
    const Case cases[] = {
        {"", "Unable to find 'boreholes' node in XML data", "Unable to find 'well trajectory page' node in XML data"},
        {"<page name=\"boreholes\"/><page name=\"well trajectory page\"><group name=\"properties x\"/></page>",
         "Unable to find 'boreholes/properties' node in XML data",
         "Unable to find 'well trajectory/properties' node in XML data"},
        {"<page name=\"Boreholes\"><properties/></page><page name=\"well trajectory\"><properties/></page>",
         "Unable to find 'boreholes' node in XML data", "Unable to find 'well trajectory page' node in XML data"},
        {"<page name=\"boreholes\"><properties/></page><page name=\"well trajectory page\"><properties/></page>",
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        DataBase db;
        loadPages(db, projecttest::projectWith(c.body));
        Data* data = db.currentNode();
        ModelData model;
        // A borehole held beforehand shows that a page that cannot be read does not clear the
        // list.
        model.boreholes.resize(1);
        const QStringList b = db.populateBoreholesPage(&model);
        // A reader that fails halfway, with the page entered but no properties found, has to
        // restore the cursor as well, or the next page would be searched for inside this one.
        EXPECT_EQ(data, db.currentNode()) << c.body;
        const QStringList t = db.populateWellTrajectoryPage(&model);
        EXPECT_EQ(data, db.currentNode()) << c.body;
        EXPECT_EQ(c.boreholes ? QStringList{QString::fromLatin1(c.boreholes)} : QStringList{}, b) << c.body;
        EXPECT_EQ(c.trajectories ? QStringList{QString::fromLatin1(c.trajectories)} : QStringList{}, t) << c.body;
        EXPECT_EQ(1u, model.boreholes.size()) << c.body;
        EXPECT_TRUE(model.wellGeometries.empty()) << c.body;
    }

    // The page after a page without properties is still read.
    DataBase db;
    loadPages(db, wellFixture("no-properties.xml"));
    ModelData model;
    EXPECT_EQ(QStringList{QStringLiteral("Unable to find 'boreholes/properties' node in XML data")},
              db.populateBoreholesPage(&model));
    EXPECT_EQ(QStringList{QStringLiteral("Unable to find 'well trajectory/properties' node in XML data")},
              db.populateWellTrajectoryPage(&model));
    // Two failed pages come before this one, so it is found only if both readers returned to
    // "data".
    EXPECT_TRUE(db.populateResolutionSpecPage(&model).isEmpty());
    EXPECT_EQ(1u, model.resolutionSpecifications.size());
}

TEST(WellPages, crLfLineEndsReadTheSame) {
    for (const char* name : {"boreholes-page.xml", "well-trajectory-page.xml"}) {
        QByteArray lf = wellFixture(name);
        QByteArray crlf = lf;
        // Turns each line end of the fixture into a carriage return and a line feed, leaving the
        // rest of the document alone.
        crlf.replace("\n", "\r\n");
        ModelData a, b;
        DataBase da, dbb;
        loadPages(da, lf);
        loadPages(dbb, crlf);
        // Both readers run on both fixtures, so the messages about a missing page are compared as
        // well.
        EXPECT_EQ(da.populateBoreholesPage(&a), dbb.populateBoreholesPage(&b)) << name;
        EXPECT_EQ(da.populateWellTrajectoryPage(&a), dbb.populateWellTrajectoryPage(&b)) << name;
        ASSERT_EQ(a.boreholes.size(), b.boreholes.size()) << name;
        for (size_t i = 0; i < a.boreholes.size(); ++i) {
            // Names and counts stand in for the full records here. A stray carriage return in a
            // name would show up in this comparison.
            EXPECT_EQ(a.boreholes[i].name, b.boreholes[i].name);
            EXPECT_EQ(a.boreholes[i].segments.size(), b.boreholes[i].segments.size());
        }
        EXPECT_EQ(a.wellGeometries.size(), b.wellGeometries.size()) << name;
        EXPECT_EQ(a.stageDesigns.keys(), b.stageDesigns.keys()) << name;
    }
}

// Whatever part of a page survives a cut is read without a crash, and the
// cursor ends where each reader started. Run under AddressSanitizer by CI.
TEST(WellPages, cutFilesReadWhatSurvivesAndKeepTheCursor) {
    for (const char* name : {"boreholes-page.xml", "well-trajectory-page.xml"}) {
        const QByteArray whole = wellFixture(name);
        // Goes down one byte at a time from the whole file to nothing, so cuts also fall inside
        // tags, attribute values and multi-byte characters.
        for (int cut = whole.size(); cut >= 0; --cut) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            DataBase db;
            // The events go straight into the database's tree, so what was read before the cut is
            // kept. loadPages cannot be used because it demands a successful parse.
            DbWriter writer(&db.root);
            XmlReader reader(writer);
            // The result is ignored on purpose: most cuts leave a document that is not
            // well-formed, and the partial tree is what matters here.
            reader.parse(whole.left(cut));
            db.reset();
            // Cuts that fall before the "data" element leave nothing for the page readers to start
            // from.
            if (!db.enter(QStringLiteral("data"))) continue;
            Data* start = db.currentNode();
            // What ends up in the model is not checked, since it depends on the cut. The test asks
            // that both readers come back, with the cursor where it started.
            ModelData model;
            db.populateBoreholesPage(&model);
            EXPECT_EQ(start, db.currentNode());
            db.populateWellTrajectoryPage(&model);
            EXPECT_EQ(start, db.currentNode());
        }
    }
}
