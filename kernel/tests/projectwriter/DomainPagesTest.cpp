// The pages "resolution specification page" and "depletion specification
// page": numbered copies of the prototype groups, item texts, error texts of
// cut templates, a golden file and a round trip through the page readers.

#include "FullModel.h"
#include "WriterTestSupport.h"

#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/XmlReader.h"

using morvellattice::DataBase;
using morvellattice::DepletionSpecification;
using morvellattice::ModelData;
using morvellattice::ResolutionSpecification;
using writertest::fixtureTemplate;
using writertest::pageText;
using writertest::templateWith;
using writertest::Workspace;
using writertest::Written;

namespace {

const char* const resolutionPage = R"xml(        <page name="resolution specification page">
            <properties>
                <group name="resolution specification" prototype="yes">
                    <item name="resolution name" type="string" hint="resolution name">none</item>
                    <item name="origin east" type="double" hint="global east-coordinate"/>
                    <item name="origin north" type="double" hint="global north-coordinate"/>
                    <item name="origin up" type="double" hint="global up-coordinate"/>
                    <item name="uses global coordinate" type="bool">no</item>
                    <item name="dip" hint="dip of seam [Deg]">0</item>
                    <item name="dip direction" hint="dip direction of seam [Deg]">0</item>
                    <item name="thickness" hint="seam thickness/height [m] or arc (degrees)">0</item>
                    <item name="width" hint="seam width or diameter [m]">0</item>
                    <item name="length" hint="seam length [m]">0</item>
                    <item name="shape" hint="seam shape [rect|cylinder]">Retangular</item>
                    <item name="seam type" type="int" hint="Possible types: (0)Infinite Plane, (1) ClosedVolume, (2) excavation/hole,etc.">0</item>
                    <item name="point1 X" type="double"/>
                    <item name="point1 Y" type="double"/>
                    <item name="point1 Z" type="double"/>
                    <item name="point2 X" type="double"/>
                    <item name="point2 Y" type="double"/>
                    <item name="point2 Z" type="double"/>
                    <item name="local resolution (cm)" type="double">20.0</item>
                    <item name="uses flat joint model" type="bool">no</item>
                    <item name="flat joint model number of contact points" type="int">3</item>
                    <item name="flat joint model disk radius multiplier" type="double">0.5</item>
                    <item name="from well trajectory build" type="bool">no</item>
                    <item type="string">unnamed</item>
                </group>
            </properties>
        </page>
)xml";

const char* const depletionPage = R"xml(        <page name="depletion specification page">
            <properties>
                <group name="depletion specification" prototype="yes">
                    <item name="name" type="string" hint="depletion spec name name"/>
                    <item name="origin east" type="double" hint="global east-coordinate"/>
                    <item name="origin north" type="double" hint="global north-coordinate"/>
                    <item name="origin up" type="double" hint="global up-coordinate"/>
                    <item name="uses global coordinate" type="bool">no</item>
                    <item name="height" type="double">0.0</item>
                    <item name="radius2" type="double">0.0</item>
                    <item name="radius1" type="double">0.0</item>
                    <item name="pressure drop" type="double">0.0</item>
                    <item name="layer name" type="string"/>
                    <item name="comment" type="string">kept</item>
                </group>
            </properties>
        </page>
)xml";

QByteArray domainTemplate() { return templateWith(QByteArray(resolutionPage) + depletionPage); }

QByteArray itemText(const QByteArray& group, const char* name) {
    const QByteArray open = QByteArray("name=\"") + name + "\"";
    const int from = group.indexOf(open);
    if (from < 0) return "<absent>";
    const int gt = group.indexOf('>', from);
    if (group[gt - 1] == '/') return QByteArray();
    return group.mid(gt + 1, group.indexOf('<', gt) - gt - 1);
}

// The numbered group of a page, from its start tag to its end tag.
QByteArray groupText(const QByteArray& page, const QByteArray& name) {
    const int from = page.indexOf("<group name=\"" + name + "\"");
    if (from < 0) return QByteArray();
    const QByteArray end("</group>");
    return page.mid(from, page.indexOf(end, from) + end.size() - from);
}

using writertest::fullmodel::depletion;
using writertest::fullmodel::resolution;

} // namespace

TEST(DomainPages, modelWithoutDomainsKeepsThePagesAsTheTemplateHasThem) {
    Workspace ws;
    ModelData model;
    const QByteArray templ = domainTemplate();
    const Written w = ws.write(model, templ);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    for (const char* page : {"resolution specification page", "depletion specification page"}) {
        const QByteArray written = pageText(w.text, page);
        EXPECT_TRUE(written.contains("prototype=\"yes\"")) << page;
        EXPECT_FALSE(written.contains(" 1\"")) << page;
        EXPECT_EQ(pageText(templ, page).count("<item"), written.count("<item")) << page;
    }
}

TEST(DomainPages, numberedCopiesFollowThePrototypeInListOrder) {
    Workspace ws;
    ModelData model;
    model.resolutionSpecifications = {resolution("near well", 1.0), resolution("far", 2.0), resolution("third", 3.0)};
    model.depletionSpecifications = {depletion("old well", 3.5), depletion("", 1.0)};
    const Written w = ws.write(model, domainTemplate());
    ASSERT_TRUE(w.ok) << w.error.toStdString();

    const QByteArray res = pageText(w.text, "resolution specification page");
    const int proto = res.indexOf("<group name=\"resolution specification\" prototype=\"yes\">");
    const int g1 = res.indexOf("<group name=\"resolution specification 1\">");
    const int g2 = res.indexOf("<group name=\"resolution specification 2\">");
    const int g3 = res.indexOf("<group name=\"resolution specification 3\">");
    EXPECT_TRUE(proto >= 0 && proto < g1 && g1 < g2 && g2 < g3) << res.toStdString();
    EXPECT_EQ(1, res.count("prototype="));
    EXPECT_EQ("near well", itemText(groupText(res, "resolution specification 1"), "resolution name"));
    EXPECT_EQ("3.000000000e+00", itemText(groupText(res, "resolution specification 3"), "origin east"));
    // The prototype keeps the template's texts.
    EXPECT_EQ("none", itemText(groupText(res, "resolution specification"), "resolution name"));

    const QByteArray dep = pageText(w.text, "depletion specification page");
    EXPECT_EQ(1, dep.count("prototype="));
    EXPECT_EQ("old well", itemText(groupText(dep, "depletion specification 1"), "name"));
    EXPECT_EQ(QByteArray(), itemText(groupText(dep, "depletion specification 2"), "name"));
    EXPECT_EQ("1.000000000e+00", itemText(groupText(dep, "depletion specification 2"), "pressure drop"));
    EXPECT_FALSE(dep.contains("depletion specification 3"));
}

TEST(DomainPages, itemTextsOfOneResolutionAndOneDepletionDomain) {
    Workspace ws;
    ModelData model;
    model.resolutionSpecifications = {resolution("near well", 500.25)};
    model.depletionSpecifications = {depletion("old well", 3.5)};
    const Written w = ws.write(model, domainTemplate());
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    EXPECT_TRUE(writertest::matchesGolden(QStringLiteral("domain-pages.golden.xml"),
                                          pageText(w.text, "resolution specification page") + "\n" +
                                              pageText(w.text, "depletion specification page") + "\n"));
}

TEST(DomainPages, shapeCodesAsText) {
    const struct {
        int code;
        const char* text;
    } cases[] = {{0, "Retangular"}, {1, "Cylinder"}, {2, "Triangular"}, {5, ""}, {-1, ""}};
    for (const auto& c : cases) {
        Workspace ws;
        ModelData model;
        model.resolutionSpecifications = {resolution("r", 0.0)};
        model.resolutionSpecifications[0].shape = c.code;
        const Written w = ws.write(model, domainTemplate());
        ASSERT_TRUE(w.ok) << w.error.toStdString();
        const QByteArray group =
            groupText(pageText(w.text, "resolution specification page"), "resolution specification 1");
        EXPECT_EQ(QByteArray(c.text), itemText(group, "shape")) << c.code;
    }
}

TEST(DomainPages, itemsTheWriterDoesNotKnowKeepTheTemplateText) {
    Workspace ws;
    ModelData model;
    model.resolutionSpecifications = {resolution("r", 0.0)};
    model.depletionSpecifications = {depletion("d", 0.0)};
    const Written w = ws.write(model, domainTemplate());
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    const QByteArray res = groupText(pageText(w.text, "resolution specification page"), "resolution specification 1");
    EXPECT_TRUE(res.contains("<item type=\"string\">unnamed</item>")) << res.toStdString();
    const QByteArray dep = groupText(pageText(w.text, "depletion specification page"), "depletion specification 1");
    EXPECT_EQ("kept", itemText(dep, "comment"));
}

TEST(DomainPages, cutTemplatesFailWithTheirTexts) {
    const QByteArray resProto = "<group name=\"resolution specification\" prototype=\"yes\">";
    const QByteArray depProto = "<group name=\"depletion specification\" prototype=\"yes\">";
    const QByteArray resError =
        "Invalid config file. Unable to retrieve prototype node from 'Resolution Specification page'.";
    const QByteArray depError =
        "Invalid config file. Unable to retrieve prototype node from 'Depletion Specification page'.";
    const QByteArray res(resolutionPage);
    const QByteArray dep(depletionPage);
    QByteArray resNoProps = res;
    resNoProps.replace("<properties>", "<props>").replace("</properties>", "</props>");
    QByteArray resEmpty = "        <page name=\"resolution specification page\"><properties/></page>\n";
    const struct {
        const char* what;
        QByteArray pages;
        bool resolutions;
        QByteArray error;
    } cases[] = {
        {"no resolution page", dep, true,
         "Invalid config file. Unable to retrieve 'resolution specification page' node from model"},
        {"no depletion page", res, false,
         "Invalid config file. Unable to retrieve 'depletion specification page' node from model"},
        {"no properties", resNoProps + dep, true,
         "Invalid config file. Unable to retrieve 'resolution specification page/properties' node from model"},
        {"empty properties", resEmpty + dep, true, resError},
        {"comment ahead of the prototype", QByteArray(res).replace(resProto, "<!-- first -->" + resProto) + dep, true,
         resError},
        {"misnamed prototype",
         QByteArray(res).replace(resProto, "<group name=\"Resolution specification\" prototype=\"yes\">") + dep, true,
         resError},
        {"comment ahead of the depletion prototype", res + QByteArray(dep).replace(depProto, "<!-- c -->" + depProto),
         false, depError},
        {"misnamed depletion prototype",
         res + QByteArray(dep).replace(depProto, "<group name=\"depletion\" prototype=\"yes\">"), false, depError},
    };
    for (const auto& c : cases) {
        Workspace ws;
        ModelData model;
        if (c.resolutions)
            model.resolutionSpecifications = {resolution("r", 0.0)};
        else
            model.depletionSpecifications = {depletion("d", 0.0)};
        const Written w = ws.write(model, templateWith(c.pages));
        EXPECT_FALSE(w.ok) << c.what;
        EXPECT_EQ(QString::fromUtf8(c.error), w.error) << c.what;
        EXPECT_TRUE(w.text.isEmpty()) << c.what; // nothing saved
    }
}

TEST(DomainPages, pagesWithNothingToWriteNeverFail) {
    // Neither page in the template, and a misnamed prototype: a model without
    // domains does not look at them.
    for (const QByteArray& pages :
         {QByteArray(), QByteArray(resolutionPage).replace("\"resolution specification\"", "\"other\"") +
                            QByteArray(depletionPage).replace("\"depletion specification\"", "\"other\"")}) {
        Workspace ws;
        ModelData model;
        const Written w = ws.write(model, templateWith(pages));
        EXPECT_TRUE(w.ok) << w.error.toStdString();
    }
}

TEST(DomainPages, roundTripThroughThePageReaders) {
    ModelData model;
    model.resolutionSpecifications = {resolution("Gr\xc3\xbcn", 512000.25), resolution("far", -0.1)};
    model.resolutionSpecifications[1].shape = ResolutionSpecification::Triangular;
    model.resolutionSpecifications[1].seamType = ResolutionSpecification::Excavation;
    model.resolutionSpecifications[1].usesGlobalCoordinate = false;
    model.resolutionSpecifications[1].fromWellTrajectoryBuild = false;
    model.depletionSpecifications = {depletion("old well", 3.5), depletion("second", 0.125)};
    model.depletionSpecifications[1].usesGlobalCoordinate = false;

    Workspace ws;
    const Written w = ws.write(model, domainTemplate());
    ASSERT_TRUE(w.ok) << w.error.toStdString();

    DataBase db;
    ASSERT_TRUE(writertest::parseWritten(db, w.text));
    ModelData back;
    EXPECT_TRUE(db.populateResolutionSpecPage(&back).isEmpty());
    db.reset();
    ASSERT_TRUE(db.enter(QStringLiteral("data")));
    EXPECT_TRUE(db.populateDepletionSpecPage(&back).isEmpty());

    ASSERT_EQ(2u, back.resolutionSpecifications.size());
    for (std::size_t i = 0; i < 2; ++i) {
        const ResolutionSpecification& a = model.resolutionSpecifications[i];
        const ResolutionSpecification& b = back.resolutionSpecifications[i];
        EXPECT_EQ(a.resolutionName, b.resolutionName);
        EXPECT_DOUBLE_EQ(a.origin.x(), b.origin.x());
        EXPECT_DOUBLE_EQ(a.origin.y(), b.origin.y());
        EXPECT_DOUBLE_EQ(a.origin.z(), b.origin.z());
        EXPECT_DOUBLE_EQ(a.dip, b.dip);
        EXPECT_DOUBLE_EQ(a.dipDirection, b.dipDirection);
        EXPECT_DOUBLE_EQ(a.thickness, b.thickness);
        EXPECT_DOUBLE_EQ(a.width, b.width);
        EXPECT_DOUBLE_EQ(a.length, b.length);
        EXPECT_EQ(a.shape, b.shape);
        EXPECT_EQ(a.seamType, b.seamType);
        EXPECT_DOUBLE_EQ(a.point1.x(), b.point1.x());
        EXPECT_DOUBLE_EQ(a.point1.z(), b.point1.z());
        EXPECT_DOUBLE_EQ(a.point2.y(), b.point2.y());
        EXPECT_DOUBLE_EQ(a.localResolution, b.localResolution);
        EXPECT_EQ(a.usesGlobalCoordinate, b.usesGlobalCoordinate);
        EXPECT_EQ(a.flatJointNumberOfContactPoints, b.flatJointNumberOfContactPoints);
        EXPECT_DOUBLE_EQ(a.flatJointDiskRadiusMultiplier, b.flatJointDiskRadiusMultiplier);
        EXPECT_EQ(a.fromWellTrajectoryBuild, b.fromWellTrajectoryBuild);
    }
    ASSERT_EQ(2u, back.depletionSpecifications.size());
    for (std::size_t i = 0; i < 2; ++i) {
        const DepletionSpecification& a = model.depletionSpecifications[i];
        const DepletionSpecification& b = back.depletionSpecifications[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.layerName, b.layerName);
        EXPECT_DOUBLE_EQ(a.origin.x(), b.origin.x());
        EXPECT_DOUBLE_EQ(a.origin.y(), b.origin.y());
        EXPECT_DOUBLE_EQ(a.origin.z(), b.origin.z());
        EXPECT_DOUBLE_EQ(a.height, b.height);
        EXPECT_DOUBLE_EQ(a.radius1, b.radius1);
        EXPECT_DOUBLE_EQ(a.radius2, b.radius2);
        EXPECT_DOUBLE_EQ(a.pressureDrop, b.pressureDrop);
        EXPECT_EQ(a.usesGlobalCoordinate, b.usesGlobalCoordinate);
    }

    // Written again from what was read: the same bytes.
    Workspace again;
    const Written w2 = again.write(back, domainTemplate());
    ASSERT_TRUE(w2.ok) << w2.error.toStdString();
    EXPECT_EQ(pageText(w.text, "resolution specification page"), pageText(w2.text, "resolution specification page"));
    EXPECT_EQ(pageText(w.text, "depletion specification page"), pageText(w2.text, "depletion specification page"));
}
