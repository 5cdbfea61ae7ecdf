// The page "boreholes": numbered borehole, segment, cluster and
// injection-rate groups with their prototypes, item texts, error texts of
// cut templates and a round trip through the page reader.

#include "FullModel.h"
#include "WriterTestSupport.h"

#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/XmlReader.h"

using morvellattice::ClusterSpecification;
using morvellattice::DataBase;
using morvellattice::HfBorehole;
using morvellattice::InjectionRate;
using morvellattice::ModelData;
using morvellattice::Segment;
using writertest::fixtureTemplate;
using writertest::groupNames;
using writertest::templateWith;
using writertest::Workspace;
using writertest::Written;

namespace {

const char* const boreholesPage = R"xml(        <page name="boreholes">
            <properties>
                <group name="borehole" prototype="yes">
                    <item name="id" type="int" table="borehole id"/>
                    <item name="name" type="string" hint="borehole name, from geometry design"/>
                    <item name="radius" type="double" table="borehole radius"/>
                    <item name="piping rate" type="double" table="borehole piping rate"/>
                    <item name="injection rate" type="double" table="borehole injection rate"/>
                    <item name="uses global coordinate" type="bool">no</item>
                    <item name="apply propprnt into clusters" type="bool">no</item>
                    <item name="extra" type="string">kept</item>
                    <group name="segments">
                        <group name="segment" prototype="yes">
                            <item name="start east" type="double"/>
                            <item name="start north" type="double"/>
                            <item name="start up" type="double"/>
                            <item name="end east" type="double"/>
                            <item name="end north" type="double"/>
                            <item name="end up" type="double"/>
                            <item name="type" type="int">0</item>
                            <item name="number of tunnels" type="double">1.0</item>
                            <item name="tunnel length" type="double"/>
                            <item name="number of tunnels per plane" type="int">1</item>
                            <item name="zedered active" type="bool">no</item>
                            <item name="zedered distance central tunnel" type="double">0.0</item>
                            <item name="zedered Radius inclined tunnels" type="double">0.0</item>
                            <item name="zedered angle" type="double">0.0</item>
                            <item name="zedered remove material between tunnels" type="bool">no</item>
                            <item name="tunnel radius at tip" type="double"/>
                            <item name="tunnel pressure loss calculation active" type="bool"/>
                            <item name="tunnel discharge coefficient" type="double"/>
                            <item name="tunnel perforation factor" type="double"/>
                            <item name="tunnel radius" type="double"/>
                            <item name="tunnel phasing" type="double"/>
                            <item name="tunnel initial orientation" type="double">90.0</item>
                            <item name="tunnel stage name" type="string"/>
                            <item name="open-hole top radius" type="double"/>
                            <item name="open-hole bottom radius" type="double"/>
                            <item name="measured depth" type="double"/>
                            <item name="liner install interface" type="bool">no</item>
                            <item name="liner interface aperture" type="double"/>
                            <item name="liner thickness" type="double"/>
                            <item name="liner resolution" type="double"/>
                            <item name="liner install cement" type="bool">no</item>
                            <item name="liner cement thickness" type="double">0.0</item>
                            <group name="clusters">
                                <group name="cluster" prototype="yes">
                                    <item name="origin east" type="double"/>
                                    <item name="origin north" type="double"/>
                                    <item name="origin up" type="double"/>
                                    <item name="radius" type="double"/>
                                    <item name="distance from segment start" type="double"/>
                                    <item name="initalization type" type="int"/>
                                    <item name="cyclic value table time vs pressure-injection rate">
                                        <group name="cyclic value table time vs pressure-injection rate group" prototype="yes">
                                            <item name="cycle time" type="double"/>
                                            <item name="cycle value: pressure or injection rate" type="double"/>
                                            <item name="cycle prop concentration" type="double"/>
                                        </group>
                                    </item>
                                    <item name="activate pressure loss calculation" type="bool">no</item>
                                    <item name="number of perforations" type="int">6</item>
                                    <item name="diameter perforation" type="double">0.01</item>
                                    <item name="discharge coefficient" type="double">0.89</item>
                                    <item name="perforation factor" type="double">0.807249</item>
                                    <item name="shape" type="int">0</item>
                                    <item name="cylinder length" type="double">0.00</item>
                                    <item name="select fluid nodes" type="bool">no</item>
                                    <item name="stage name" type="string"/>
                                    <item name="joint set include list" type="string"/>
                                </group>
                            </group>
                        </group>
                    </group>
                    <group name="injection rates">
                        <group name="injection rate" prototype="yes">
                            <item name="start time" type="double"/>
                            <item name="finish time" type="double"/>
                            <item name="boundary condition type" type="int"/>
                            <item name="initial injection rate" type="double"/>
                            <item name="final injection rate" type="double"/>
                            <item name="initial proppant concentration" type="double"/>
                            <item name="final proppant concentration" type="double"/>
                            <item name="fluid volume" type="double"/>
                            <item name="Fluid Type" type="string"/>
                            <item name="proppant type" type="string"/>
                            <item name="proppant size" type="string"/>
                            <item name="stage name" type="string"/>
                        </group>
                    </group>
                </group>
            </properties>
        </page>
)xml";

QByteArray pageText(const QByteArray& text) { return writertest::pageText(text, "boreholes"); }

using writertest::fullmodel::cluster;
using writertest::fullmodel::segment;

InjectionRate rate(double start) { return writertest::fullmodel::rate(start, QStringLiteral("Water")); }

HfBorehole borehole(const char* name, int segments, int rates) {
    HfBorehole b;
    b.name = QString::fromUtf8(name);
    b.radius = 0.1;
    b.pipingRate = 0.5;
    b.injectionRate = 0.08;
    b.usesGlobalCoordinate = true;
    b.applyProppantIntoClusters = true;
    for (int s = 0; s < segments; ++s)
        b.segments.push_back(segment(100.0 * s, s + 1));
    for (int r = 0; r < rates; ++r)
        b.injectionRates.push_back(rate(600.0 * r));
    return b;
}

} // namespace

TEST(BoreholesPage, numberingPerContainerWithThePrototypesKept) {
    Workspace ws;
    ModelData model;
    model.boreholes = {borehole("A", 3, 2), borehole("B", 3, 1)};
    const Written w = ws.write(model, templateWith(boreholesPage));
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    const QList<QByteArray> cyc{"cyclic value table time vs pressure-injection rate group"};
    QList<QByteArray> expected{"borehole", "segments", "segment", "clusters", "cluster"};
    expected << cyc << "injection rates"
             << "injection rate";
    for (const char* b : {"borehole 1", "borehole 2"}) {
        expected << b << "segments"
                 << "segment"
                 << "clusters"
                 << "cluster" << cyc;
        for (int s = 1; s <= 3; ++s) {
            expected << "segment " + QByteArray::number(s) << "clusters"
                     << "cluster" << cyc;
            for (int c = 1; c <= s; ++c)
                expected << "cluster " + QByteArray::number(c) << cyc;
        }
        expected << "injection rates"
                 << "injection rate"
                 << "injection rate 1";
        if (QByteArray(b) == "borehole 1") expected << "injection rate 2";
    }
    const QByteArray page = pageText(w.text);
    EXPECT_EQ(expected, groupNames(page));
    // Every unnumbered group but the containers is a prototype, kept as such.
    int prototypes = 0;
    for (const QByteArray& n : expected)
        if (n == "borehole" || n == "segment" || n == "cluster" || n == cyc[0] || n == "injection rate") ++prototypes;
    EXPECT_EQ(prototypes, page.count("prototype=\"yes\""));
}

TEST(BoreholesPage, itemTextsGolden) {
    Workspace ws;
    ModelData model;
    model.boreholes = {borehole("W\xc3\xa9ll", 1, 1)};
    const Written w = ws.write(model, templateWith(boreholesPage));
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    EXPECT_TRUE(writertest::matchesGolden(QStringLiteral("boreholes-page.golden.xml"), pageText(w.text) + "\n"));
}

TEST(BoreholesPage, jointSetIncludeListText) {
    const struct {
        std::set<uint32_t> ids;
        const char* text;
    } cases[] = {{{4, 0, 7}, "4,7"}, {{0}, ""}, {{}, ""}, {{12}, "12"}};
    for (const auto& c : cases) {
        Workspace ws;
        ModelData model;
        model.boreholes = {borehole("A", 1, 0)};
        model.boreholes[0].segments[0].clusters[0].jointSetIncludeList = c.ids;
        const Written w = ws.write(model, templateWith(boreholesPage));
        ASSERT_TRUE(w.ok) << w.error.toStdString();
        const QByteArray page = pageText(w.text);
        const int at = page.indexOf("<group name=\"cluster 1\"");
        const int item = page.indexOf("name=\"joint set include list\" type=\"string\"", at);
        const QByteArray line = page.mid(item, page.indexOf('\n', item) - item);
        if (*c.text)
            EXPECT_EQ(QByteArray("name=\"joint set include list\" type=\"string\">") + c.text + "</item>", line);
        else
            EXPECT_EQ(QByteArray("name=\"joint set include list\" type=\"string\"/>"), line);
    }
}

TEST(BoreholesPage, emptyContainersAndNothingToWrite) {
    {
        // No boreholes: a template without the page does not fail.
        Workspace ws;
        ModelData model;
        EXPECT_TRUE(ws.write(model, fixtureTemplate()).ok);
    }
    {
        // A segment without clusters does not look for the cluster prototype.
        QByteArray templ = templateWith(boreholesPage);
        templ.replace("<group name=\"cluster\" prototype=\"yes\">", "<group name=\"other\" prototype=\"yes\">");
        Workspace ws;
        ModelData model;
        model.boreholes = {borehole("A", 1, 0)};
        model.boreholes[0].segments[0].clusters.clear();
        const Written w = ws.write(model, templ);
        ASSERT_TRUE(w.ok) << w.error.toStdString();
        EXPECT_TRUE(pageText(w.text).contains("<group name=\"segment 1\">"));
        EXPECT_FALSE(pageText(w.text).contains("injection rate 1"));
    }
}

TEST(BoreholesPage, cutTemplatesFailWithTheirTexts) {
    const QByteArray base = templateWith(boreholesPage);
    auto cut = [&](const char* from, const char* to) { return QByteArray(base).replace(from, to); };
    const QByteArray clusterError = "Invalid config file. Unable to retrieve prototype node from 'Cluster'.";
    const struct {
        const char* what;
        QByteArray templ;
        int segments;
        int rates;
        QByteArray error;
    } cases[] = {
        {"no page", fixtureTemplate(), 1, 1, "Invalid config file. Unable to retrieve 'boreholes' node from model"},
        {"comment ahead of the borehole prototype",
         cut("<group name=\"borehole\" prototype", "<!-- c --><group name=\"borehole\" prototype"), 1, 1,
         "Invalid config file. Unable to retrieve prototype node from 'borehole'."},
        {"segment prototype misnamed, borehole without segments",
         cut("<group name=\"segment\" prototype", "<group name=\"Segment\" prototype"), 0, 1,
         "Invalid config file. Unable to retrieve prototype node from 'borehole\\segment'."},
        {"injection-rate prototype misnamed, borehole without rows",
         cut("<group name=\"injection rate\" prototype", "<group name=\"rate\" prototype"), 1, 0,
         "Invalid config file. Unable to retrieve prototype node from 'borehole\\injection rate'."},
        {"cluster prototype misnamed", cut("<group name=\"cluster\" prototype", "<group name=\"c\" prototype"), 1, 1,
         clusterError},
        {"no clusters group", cut("<group name=\"clusters\">", "<group name=\"cluster list\">"), 1, 1, clusterError},
    };
    for (const auto& c : cases) {
        Workspace ws;
        ModelData model;
        model.boreholes = {borehole("A", c.segments, c.rates)};
        const Written w = ws.write(model, c.templ);
        EXPECT_FALSE(w.ok) << c.what;
        EXPECT_EQ(QString::fromUtf8(c.error), w.error) << c.what;
        EXPECT_TRUE(w.text.isEmpty()) << c.what;
    }
}

TEST(BoreholesPage, roundTripThroughThePageReader) {
    ModelData model;
    model.boreholes = {borehole("A", 2, 2), borehole("B", 1, 1)};
    model.boreholes[1].usesGlobalCoordinate = false;
    model.boreholes[1].segments[0].type = Segment::OpenHole;
    Workspace ws;
    const Written w = ws.write(model, templateWith(boreholesPage));
    ASSERT_TRUE(w.ok) << w.error.toStdString();

    DataBase db;
    ASSERT_TRUE(writertest::parseWritten(db, w.text));
    ModelData back;
    db.populateBoreholesPage(&back);

    ASSERT_EQ(2u, back.boreholes.size());
    for (std::size_t i = 0; i < 2; ++i) {
        const HfBorehole& a = model.boreholes[i];
        const HfBorehole& b = back.boreholes[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_DOUBLE_EQ(a.radius, b.radius);
        EXPECT_DOUBLE_EQ(a.pipingRate, b.pipingRate);
        EXPECT_DOUBLE_EQ(a.injectionRate, b.injectionRate);
        EXPECT_EQ(a.usesGlobalCoordinate, b.usesGlobalCoordinate);
        EXPECT_EQ(a.applyProppantIntoClusters, b.applyProppantIntoClusters);
        ASSERT_EQ(a.segments.size(), b.segments.size());
        for (std::size_t s = 0; s < a.segments.size(); ++s) {
            const Segment& x = a.segments[s];
            const Segment& y = b.segments[s];
            EXPECT_DOUBLE_EQ(x.end.x(), y.end.x());
            EXPECT_EQ(x.type, y.type);
            EXPECT_DOUBLE_EQ(x.tunnelsPerLength, y.tunnelsPerLength);
            EXPECT_EQ(x.tunnelsPerPlane, y.tunnelsPerPlane);
            EXPECT_EQ(x.zedEredRemoveMaterial, y.zedEredRemoveMaterial);
            EXPECT_DOUBLE_EQ(x.tunnelInitialOrientation, y.tunnelInitialOrientation);
            EXPECT_EQ(x.tunnelStageName, y.tunnelStageName);
            EXPECT_DOUBLE_EQ(x.measuredDepth, y.measuredDepth);
            EXPECT_DOUBLE_EQ(x.linerCementThickness, y.linerCementThickness);
            ASSERT_EQ(x.clusters.size(), y.clusters.size());
            for (std::size_t c = 0; c < x.clusters.size(); ++c) {
                EXPECT_DOUBLE_EQ(x.clusters[c].originEast, y.clusters[c].originEast);
                EXPECT_EQ(x.clusters[c].numberOfPerforations, y.clusters[c].numberOfPerforations);
                EXPECT_EQ(x.clusters[c].shape, y.clusters[c].shape);
                EXPECT_EQ(x.clusters[c].stageName, y.clusters[c].stageName);
                EXPECT_EQ(std::set<uint32_t>({4, 7}), y.clusters[c].jointSetIncludeList);
            }
        }
        ASSERT_EQ(a.injectionRates.size(), b.injectionRates.size());
        for (std::size_t r = 0; r < a.injectionRates.size(); ++r) {
            EXPECT_DOUBLE_EQ(a.injectionRates[r].finishTime, b.injectionRates[r].finishTime);
            EXPECT_EQ(a.injectionRates[r].boundaryConditionType, b.injectionRates[r].boundaryConditionType);
            EXPECT_DOUBLE_EQ(a.injectionRates[r].finalValue, b.injectionRates[r].finalValue);
            EXPECT_EQ(a.injectionRates[r].proppantSize, b.injectionRates[r].proppantSize);
        }
    }
    Workspace again;
    const Written w2 = again.write(back, templateWith(boreholesPage));
    ASSERT_TRUE(w2.ok) << w2.error.toStdString();
    EXPECT_EQ(pageText(w.text), pageText(w2.text));
}
