// The page "well trajectory page": trajectories in name order with their
// survey stations and stages, error texts of cut templates and a round trip
// through the page reader.

#include "FullModel.h"
#include "WriterTestSupport.h"

#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/XmlReader.h"

using morvellattice::DataBase;
using morvellattice::ModelData;
using morvellattice::StageMeasureDepth;
using morvellattice::SurveyStation;
using morvellattice::WellGeometry;
using writertest::fixtureTemplate;
using writertest::groupNames;
using writertest::templateWith;
using writertest::Workspace;
using writertest::Written;

namespace {

// The page as a template holds it, with three nested prototypes: the trajectory, and inside it one
// for stations and one for stages. It is added to the fixture template, which has no such page.
// The tests cut it by searching for texts such as "segment" followed by the prototype attribute,
// so the order of the attributes matters.
const char* const trajectoryPage = R"xml(        <page name="well trajectory page">
            <properties>
                <group name="well trajectory" prototype="yes">
                    <item name="name" type="string" hint=""/>
                    <item name="radius" type="double" hint="borehole radius"/>
                    <item name="uses global coordinate" type="bool">no</item>
                    <item name="built" type="bool">no</item>
                    <item name="location east" type="double" hint="well location point east-coordinate"/>
                    <item name="location north" type="double" hint="well location point north-coordinate"/>
                    <item name="location top" type="double" hint="well location point top-coordinate"/>
                    <group name="segments">
                        <group name="segment" prototype="yes">
                            <item name="measured depth" type="double" hint="measured depth (m)">0.0</item>
                            <item name="true vertical depth" type="double" hint="true vertical depth (m)">0.0</item>
                            <item name="azimuth" type="double" hint="azimuth (degrees)">0.0</item>
                            <item name="inclination" type="double" hint="inclination (degrees)">0.0</item>
                            <item name="northing" type="double" hint="northing (m)">0.0</item>
                            <item name="easting" type="double" hint="easting (m)">0.0</item>
                        </group>
                    </group>
                    <group name="stages">
                        <group name="stage" prototype="yes">
                            <item name="stage name" type="string" hint="stage name"/>
                            <item name="name" type="string" hint="stage design name"/>
                            <item name="top" type="double" hint="top (m) ot (ft)"/>
                        </group>
                    </group>
                </group>
            </properties>
        </page>
)xml";

// Binds the page name, so the tests below need not repeat it.
QByteArray pageText(const QByteArray& text) { return writertest::pageText(text, "well trajectory page"); }

using writertest::fullmodel::stage;
using writertest::fullmodel::trajectory;

} // namespace

TEST(WellTrajectoryPage, groupsInNameOrderWithTheirPrototypes) {
    Workspace ws;
    ModelData model;
    // The wells are added as W2, W10, W3 to show that the order of insertion has no effect. Both
    // stages of W2 are called S1 and differ in design and depth.
    model.wellGeometries["W2"] =
        trajectory("W2", 2, {stage("S1", "Design A", 2500.0), stage("S1", "Design B", 2600.0)});
    // A stage with an empty name is still written.
    model.wellGeometries["W10"] = trajectory("W10", 3, {stage("", "Design A", 100.0)});
    // No stations and no stages: the group must still appear, with its two nested prototypes and
    // nothing after them.
    model.wellGeometries["W3"] = trajectory("W3", 0, {});
    const Written w = ws.write(model, templateWith(trajectoryPage));
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    const QByteArray page = pageText(w.text);
    // Names are compared character by character, so W10 comes before W2 ('1' is less than '2') and
    // gets number 1. Stations are numbered within their well, while stage groups take the stage's
    // own name: the empty name gives "", and the double S1 gives two groups instead of one
    // replacing the other.
    const QList<QByteArray> expected{
        "well trajectory", "segments", "segment", "stages", "stage",
        // W10
        "well trajectory 1", "segments", "segment", "segment 1", "segment 2", "segment 3", "stages", "stage", "",
        // W2
        "well trajectory 2", "segments", "segment", "segment 1", "segment 2", "stages", "stage", "S1", "S1",
        // W3
        "well trajectory 3", "segments", "segment", "stages", "stage"};
    EXPECT_EQ(expected, groupNames(page));
    // The template's 3 prototypes plus 2 nested ones in each of the 3 copies, 9 in all. The
    // trajectory copies themselves must lose the attribute, or the count would be 12.
    EXPECT_EQ(3 + 3 * 2, page.count("prototype=\"yes\""));
}

TEST(WellTrajectoryPage, itemTextsGolden) {
    Workspace ws;
    ModelData model;
    // The name holds a two-byte UTF-8 character, so a conversion through a narrower encoding would
    // change the golden text. The hex escape ends before the "n", which is not a hex digit; a
    // letter from a to f there would be taken into it.
    model.wellGeometries["Br\xc3\xb8nn"] = trajectory("Br\xc3\xb8nn", 2, {stage("Stage 1", "Design A", 2500.0)});
    const Written w = ws.write(model, templateWith(trajectoryPage));
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    EXPECT_TRUE(writertest::matchesGolden(QStringLiteral("well-trajectory.golden.xml"), pageText(w.text) + "\n"));
}

TEST(WellTrajectoryPage, cutTemplatesFailWithTheirTexts) {
    const QByteArray base = templateWith(trajectoryPage);
    // Works on a copy, since replace() changes the array in place and the base serves all rows. It
    // replaces every match, so the search text has to be specific enough to hit one prototype.
    auto cut = [&](const char* from, const char* to) { return QByteArray(base).replace(from, to); };
    // The rows go from the outside in: page, trajectory prototype, then the nested ones. Names are
    // matched with case, so "Stage" does not count as "stage", and a comment directly ahead of a
    // prototype hides it.
    const struct {
        const char* what;
        QByteArray templ;
        QByteArray error;
    } cases[] = {
        {"no page", fixtureTemplate(),
         "Invalid config file. Unable to retrieve 'well trajectory page' node from model"},
        {"trajectory prototype misnamed", cut("\"well trajectory\" prototype", "\"trajectory\" prototype"),
         "Invalid config file. Unable to retrieve prototype node from 'well trajectory'."},
        {"comment ahead of the station prototype",
         cut("<group name=\"segment\" prototype", "<!-- c --><group name=\"segment\" prototype"),
         "Invalid config file. Unable to retrieve prototype node from 'well trajectory\\segment'."},
        {"stage prototype misnamed", cut("\"stage\" prototype", "\"Stage\" prototype"),
         "Invalid config file. Unable to retrieve prototype node from 'well trajectory\\stage'."},
    };
    for (const auto& c : cases) {
        Workspace ws;
        ModelData model;
        // No stations and no stages: the nested prototypes are still required.
        model.wellGeometries["W"] = trajectory("W", 0, {});
        // The nested prototypes are looked up for the well itself and not on the first station or
        // stage, which is why the last two rows fail with an empty well.
        const Written w = ws.write(model, c.templ);
        EXPECT_FALSE(w.ok) << c.what;
        EXPECT_EQ(QString::fromUtf8(c.error), w.error) << c.what;
        // No project text may remain after a failure.
        EXPECT_TRUE(w.text.isEmpty()) << c.what;
    }
    Workspace ws;
    ModelData none;
    // Without wells the page is not needed: the template of the first row, which fails with one
    // well, is accepted here.
    EXPECT_TRUE(ws.write(none, fixtureTemplate()).ok);
}

TEST(WellTrajectoryPage, roundTripThroughThePageReader) {
    ModelData model;
    // The second stage lies higher than the first, 2400 after 2500, so sorting by depth on either
    // side would break the comparison by index.
    model.wellGeometries["A"] = trajectory("A", 3, {stage("S1", "Design A", 2500.0), stage("S2", "Design A", 2400.0)});
    model.wellGeometries["B"] = trajectory("B", 2, {});
    // Both flags are turned off for B, so that a false value makes the trip as well.
    model.wellGeometries["B"].built = false;
    model.wellGeometries["B"].usesGlobalCoordinate = false;
    Workspace ws;
    const Written w = ws.write(model, templateWith(trajectoryPage));
    ASSERT_TRUE(w.ok) << w.error.toStdString();

    DataBase db;
    ASSERT_TRUE(writertest::parseWritten(db, w.text));
    ModelData back;
    db.populateWellTrajectoryPage(&back);

    // The same size, together with one match for each name in the loop, means that the two maps
    // have the same keys.
    ASSERT_EQ(2u, back.wellGeometries.size());
    for (const auto& entry : model.wellGeometries) {
        ASSERT_EQ(1u, back.wellGeometries.count(entry.first));
        const WellGeometry& a = entry.second;
        const WellGeometry& b = back.wellGeometries.at(entry.first);
        EXPECT_EQ(a.name, b.name);
        // EXPECT_DOUBLE_EQ accepts a difference of 4 units in the last place, so the written text
        // must carry enough digits for the fixture's values.
        EXPECT_DOUBLE_EQ(a.radius, b.radius);
        EXPECT_EQ(a.usesGlobalCoordinate, b.usesGlobalCoordinate);
        EXPECT_EQ(a.built, b.built);
        EXPECT_DOUBLE_EQ(a.locationEast, b.locationEast);
        EXPECT_DOUBLE_EQ(a.locationNorth, b.locationNorth);
        EXPECT_DOUBLE_EQ(a.locationTop, b.locationTop);
        // Stops the test on a different length, because the loop indexes both lists by the size of
        // the first.
        ASSERT_EQ(a.surveyStations.size(), b.surveyStations.size());
        for (std::size_t i = 0; i < a.surveyStations.size(); ++i) {
            EXPECT_DOUBLE_EQ(a.surveyStations[i].measuredDepth, b.surveyStations[i].measuredDepth);
            EXPECT_DOUBLE_EQ(a.surveyStations[i].trueVerticalDepth, b.surveyStations[i].trueVerticalDepth);
            EXPECT_DOUBLE_EQ(a.surveyStations[i].azimuth, b.surveyStations[i].azimuth);
            EXPECT_DOUBLE_EQ(a.surveyStations[i].inclination, b.surveyStations[i].inclination);
            EXPECT_DOUBLE_EQ(a.surveyStations[i].northing, b.surveyStations[i].northing);
            EXPECT_DOUBLE_EQ(a.surveyStations[i].easting, b.surveyStations[i].easting);
        }
        ASSERT_EQ(a.stages.size(), b.stages.size());
        // The index is an int to match the signed size of this container, unlike the station list
        // above.
        for (int i = 0; i < a.stages.size(); ++i) {
            EXPECT_EQ(a.stages[i].stageName, b.stages[i].stageName);
            EXPECT_EQ(a.stages[i].stageDesignName, b.stages[i].stageDesignName);
            EXPECT_DOUBLE_EQ(a.stages[i].measuredDepth, b.stages[i].measuredDepth);
        }
    }
    Workspace again;
    const Written w2 = again.write(back, templateWith(trajectoryPage));
    ASSERT_TRUE(w2.ok) << w2.error.toStdString();
    // Compares this page alone, since it is the one that was read back.
    EXPECT_EQ(pageText(w.text), pageText(w2.text));
}
