// The pages "seams" and "dxf seams": group numbering across both pages, item
// texts, error texts of a cut template, and a round trip through the seam
// page reader.

#include "FullModel.h"
#include "WriterTestSupport.h"

#include "model/SeamDXF.h"
#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/XmlReader.h"

#include <QDomDocument>

using morvellattice::DataBase;
using morvellattice::HfData2File;
using morvellattice::ModelData;
using morvellattice::Seam;
using morvellattice::SeamDXF;
using morvellattice::StlFacet;
using writertest::fixturePath;
using writertest::fixtureTemplate;
using writertest::readAll;
using writertest::Workspace;
using writertest::Written;

namespace {

using writertest::fullmodel::plainSeam;

// The fixture template with both seam pages added to its model element.
QByteArray seamTemplate() {
    // The seam pages go in directly before the histories page, and the anchor is appended to the
    // inserted text because replace() would otherwise drop it. The check on indexOf matters
    // because replace() silently leaves the text unchanged when nothing matches, and the seam
    // tests would then run on a template without seam pages.
    QByteArray text = fixtureTemplate();
    const QByteArray anchor("        <page name=\"histories\">");
    EXPECT_GE(text.indexOf(anchor), 0);
    text.replace(anchor, readAll(fixturePath(QStringLiteral("seam-pages.xml"))) + anchor);
    return text;
}

// The values differ from field to field so that a mixed-up item shows in the written text. Faces
// may be 0, which leaves the surface empty.
SeamDXF* dxfSeam(int faces) {
    auto* s = new SeamDXF;
    s->setMaterial("Test Rock");
    s->setSpringModel(QLatin1String(Seam::flatJointModelName));
    s->setStressActive(true);
    // The three vectors are sigma 1, 2 and 3, each holding magnitude, dip direction and dip angle
    // in x, y and z. Sigma 3 here has magnitude 7, dip direction 200 and dip angle 5.
    s->setSigmas(DVect3(11.0, 20.0, 70.0), DVect3(9.0, 110.0, 15.0), DVect3(7.0, 200.0, 5.0));
    s->setStressGradients(DVect3(0.01, 0.009, 0.008));
    s->setFlatJointNumberOfContactPoints(4);
    s->setFlatJointDiskRadiusMultiplier(0.6);
    s->filename = QStringLiteral("fault surface.dxf");
    s->rotation = 12.5;
    s->translation = DVect3(100.0, -200.0, 30.0);
    // Face i is the same triangle moved i along x, so faces can be told apart by position. Face 1,
    // for example, is (1, 0, 0), (2, 0, 0), (1, 1, -2.5).
    for (int i = 0; i < faces; ++i)
        s->surface.faces.append(StlFacet(DVect3(i, 0.0, 0.0), DVect3(i + 1.0, 0.0, 0.0), DVect3(i, 1.0, -2.5)));
    return s;
}

// Returns the properties element inside the named page, not the page itself. A missing page gives
// a null element, which callers can go on navigating: groupNames() then yields an empty list and
// item() yields "<missing>", so the comparison fails rather than the program.
QDomElement page(const QDomDocument& doc, const QString& name) {
    QDomElement model = doc.documentElement().firstChildElement(QStringLiteral("model"));
    for (QDomElement p = model.firstChildElement(QStringLiteral("page")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("page")))
        if (p.attribute(QStringLiteral("name")) == name) return p.firstChildElement(QStringLiteral("properties"));
    return QDomElement();
}

// A trailing star marks a group that carries a prototype attribute, whatever its value. This lets
// one list comparison check names, order and which group is the prototype. Comment nodes are
// passed over because the walk visits elements.
QStringList groupNames(const QDomElement& properties) {
    QStringList names;
    for (QDomElement g = properties.firstChildElement(); !g.isNull(); g = g.nextSiblingElement())
        names << g.attribute(QStringLiteral("name")) + (g.hasAttribute(QStringLiteral("prototype")) ? "*" : "");
    return names;
}

// Looks at direct children, so an item inside a nested group such as "Sigma3" has to be reached
// through child() first. The "<missing>" result keeps an absent item apart from one that is
// present with empty text, which several expectations rely on.
QString item(const QDomElement& group, const QString& name) {
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.attribute(QStringLiteral("name")) == name) return e.text();
    return QStringLiteral("<missing>");
}

QDomElement child(const QDomElement& parent, const QString& name) {
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.attribute(QStringLiteral("name")) == name) return e;
    return QDomElement();
}

QDomDocument parsed(const QByteArray& text) {
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(text));
    return doc;
}

// The model's seams read back through the seam page reader.
ModelData readBack(const QByteArray& text) {
    // Both pages are read into the same model, so the order of the two calls fixes the order of
    // the seams: those from "seams" first, then those from "dxf seams". An empty string list from
    // the reader means it had nothing to report.
    DataBase db;
    EXPECT_TRUE(writertest::parseWritten(db, text));
    ModelData back;
    EXPECT_EQ(QStringList(), db.populateSeamPage(&back, QStringLiteral("seams")));
    EXPECT_EQ(QStringList(), db.populateSeamPage(&back, QStringLiteral("dxf seams")));
    return back;
}

} // namespace

TEST(SeamPages, shapeNames) {
    // Codes on either side of the range 0 to 2 give an empty name. The spelling "Retangular" is
    // also the text the template's prototype holds for its shape item, so the two have to change
    // together.
    const struct {
        int code;
        const char* name;
    } cases[] = {{0, "Retangular"}, {1, "Cylinder"}, {2, "Triangular"}, {3, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.name), HfData2File::shapeName(c.code)) << c.code;
}

// Numbers count from 1 over the model's seam list, not per page. With plain, DXF, plain in the
// list, the seams page gets 1 and 3 and the DXF page gets 2, so a gap on one page is expected.
TEST(SeamPages, groupsAreNumberedByPositionInTheWholeList) {
    ModelData model;
    model.seams.push_back(plainSeam(10.0));
    model.seams.push_back(dxfSeam(2));
    model.seams.push_back(plainSeam(30.0));
    Workspace ws;
    const Written w = ws.write(model, seamTemplate());
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    const QDomDocument doc = parsed(w.text);
    EXPECT_EQ(QStringList({"Seam*", "Seam 1", "Seam 3"}), groupNames(page(doc, "seams")));
    EXPECT_EQ(QStringList({"Seam*", "Seam 2"}), groupNames(page(doc, "dxf seams")));
    // The prototype stays as the template has it.
    const QDomElement prototype = page(doc, "seams").firstChildElement();
    // The seams written here have other shapes and origins than the prototype, so these two texts
    // would change if the writer filled in the prototype itself instead of a copy of it.
    EXPECT_EQ(QStringLiteral("Retangular"), item(prototype, "shape"));
    EXPECT_EQ(QString(), item(prototype, "origin east"));
    // The written group keeps the template's comment.
    const QDomElement third = prototype.nextSiblingElement().nextSiblingElement();
    // Comments are not elements, so item() and child() cannot see them. The search has to go over
    // the raw nodes of the group.
    bool comment = false;
    for (QDomNode n = third.firstChild(); !n.isNull(); n = n.nextSibling())
        comment = comment || (n.isComment() && n.nodeValue().contains("Replace by \"spring model\""));
    EXPECT_TRUE(comment);
    // Ties the number to the data: the group called "Seam 3" must carry the origin of the third
    // seam in the list, not that of the second plain one.
    EXPECT_EQ(HfData2File::doubleText(30.0), item(third, "origin east"));
}

TEST(SeamPages, itemTextsOfAPlainSeam) {
    ModelData model;
    Seam* s = plainSeam(512000.25);
    // With the default switched off, the seam's own resolution of 40 has to appear together with
    // the text "no" for the default flag.
    s->setUsesDefaultResolution(false);
    s->setSeamResolution(40.0);
    model.seams.push_back(s);
    Workspace ws;
    const Written w = ws.write(model, seamTemplate());
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    const QDomElement g = page(parsed(w.text), "seams").firstChildElement().nextSiblingElement();
    // Expected numbers go through the writer's own formatter, so this test pins which value lands
    // in which item and leaves the number format open.
    const auto d = [](double v) { return HfData2File::doubleText(v); };
    // Flags are written as yes or no, the shape as its name, but seam type, excavation state and
    // pressure type as bare numbers. The anisotropy items must exist with empty text. The label
    // contains angle brackets, so it comes back intact only if the writer escapes them for XML.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"origin east", d(512000.25)},
        {"origin north", d(-20.5)},
        {"origin up", d(-1500.0)},
        {"uses global coordinate", "yes"},
        {"material", "Test Rock"},
        {"spring model", "Default Model"},
        {"anisotropy ratio", ""},
        {"anisotropy dip", ""},
        {"anisotropy dip direction", ""},
        {"dip", d(35.0)},
        {"dip direction", d(120.0)},
        {"thickness", d(4.0)},
        {"width", d(60.0)},
        {"length", d(80.0)},
        {"shape", "Cylinder"},
        {"seam type", "1"},
        {"excavation state", "1"},
        {"point1 X", d(1.0)},
        {"point1 Y", d(2.0)},
        {"point1 Z", d(3.0)},
        {"point2 X", d(-4.0)},
        {"point2 Y", d(5.5)},
        {"point2 Z", d(6.0)},
        {"stress active", "yes"},
        {"seam label", "coal <upper>"},
        {"flat joint model number of contact points", "5"},
        {"flat joint model disk radius multiplier", d(0.75)},
        {"initialize pressure active", "yes"},
        {"initialize pressure type", "2"},
        {"constant pressure", d(12.5)},
        {"apply pressure gradient", "yes"},
        {"pressure gradient", d(0.0098)},
        {"pressure grad elevation", d(150.0)},
        {"carter leakoff active", "yes"},
        {"uses default resolution", "no"},
        {"seam resolution (cm)", d(40.0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, item(g, c.name)) << c.name;
    // Sigma groups: magnitude, dip angle (z), dip direction (y), gradient.
    const QDomElement sigma3 = child(g, "Sigma3");
    // The three stress values are all different, so swapping the dip angle and dip direction, 10
    // and 190, would be noticed.
    EXPECT_EQ(d(20.0), item(sigma3, "magnitude"));
    EXPECT_EQ(d(10.0), item(sigma3, "dip angle"));
    EXPECT_EQ(d(190.0), item(sigma3, "dip direction"));
    EXPECT_EQ(d(0.015), item(sigma3, "gradient"));
    // The gradients of sigma 1 and sigma 3 differ, 0.025 against 0.015, which shows that each
    // group takes its own component of the gradient vector.
    EXPECT_EQ(d(0.025), item(child(g, "Sigma1"), "gradient"));
}

TEST(SeamPages, dxfSeamItemsAndFaces) {
    // The flag "uses flat joint model" depends on an exact match with the model name: the
    // lower-case spelling in the last case gives "no". The face counts 2, 0 and 1 cover several
    // triangles, an empty surface and a single one.
    const struct {
        const char* springModel;
        int faces;
        const char* flat;
    } cases[] = {{"Flat Joint Model", 2, "yes"}, {"Default Model", 0, "no"}, {"flat joint model", 1, "no"}};
    for (const auto& c : cases) {
        ModelData model;
        SeamDXF* s = dxfSeam(c.faces);
        s->setSpringModel(QString::fromLatin1(c.springModel));
        model.seams.push_back(s);
        Workspace ws;
        const Written w = ws.write(model, seamTemplate());
        ASSERT_TRUE(w.ok) << w.error.toStdString();
        const QDomDocument doc = parsed(w.text);
        // A DXF seam must leave no group on the plain page, so just the prototype remains there.
        EXPECT_EQ(QStringList({"Seam*"}), groupNames(page(doc, "seams")));
        const QDomElement g = page(doc, "dxf seams").firstChildElement().nextSiblingElement();
        EXPECT_EQ(QStringLiteral("Seam 1"), g.attribute("name"));
        EXPECT_EQ(QString::fromLatin1(c.flat), item(g, "uses flat joint model")) << c.springModel;
        EXPECT_EQ(QStringLiteral("fault surface.dxf"), item(g, "filename"));
        EXPECT_EQ(HfData2File::doubleText(12.5), item(g, "rotation"));
        EXPECT_EQ(HfData2File::doubleText(-200.0), item(g, "translation y"));
        EXPECT_EQ(QStringLiteral("4"), item(g, "flat joint model number of contact points"));
        EXPECT_EQ(HfData2File::doubleText(7.0), item(child(g, "Sigma3"), "magnitude"));
        // The triangles group has to be there even for a surface without faces. childNodes()
        // counts nodes of every kind, so a triangle or comment left over from the prototype would
        // also raise the count.
        const QDomElement triangles = child(g, "triangles");
        ASSERT_FALSE(triangles.isNull());
        EXPECT_EQ(c.faces, triangles.childNodes().count());
        // With no faces there is no last triangle to inspect.
        if (c.faces == 0) continue;
        const QDomElement last = triangles.lastChildElement();
        // Triangle names count from 1 while faces count from 0. With two faces the last group is
        // "triangle 2", built from face 1, and its third point is (1, 1, -2.5).
        EXPECT_EQ(QStringLiteral("triangle %1").arg(c.faces), last.attribute("name"));
        const QDomElement p3 = last.lastChildElement();
        EXPECT_EQ(QStringLiteral("point 3"), p3.attribute("name"));
        EXPECT_EQ(QStringLiteral("vector"), p3.attribute("type"));
        EXPECT_EQ(HfData2File::vectorText(c.faces - 1.0, 1.0, -2.5), p3.text());
    }
}

TEST(SeamPages, withoutSeamsThePagesAreNotLookedUp) {
    ModelData model;
    Workspace ws;
    // A template without seam pages is fine when there is nothing to write.
    Written w = ws.write(model);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    w = ws.write(model, seamTemplate());
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    const QDomDocument doc = parsed(w.text);
    // Adding the pages to the template changes nothing for an empty list: both pages keep their
    // prototype and gain no numbered group.
    EXPECT_EQ(QStringList({"Seam*"}), groupNames(page(doc, "seams")));
    EXPECT_EQ(QStringList({"Seam*"}), groupNames(page(doc, "dxf seams")));
}

TEST(SeamPages, cutTemplatesFailBeforeAnythingIsSaved) {
    const QByteArray full = seamTemplate();
    // The search texts span several lines and include the template's indentation. They contain the
    // page name because both pages have a prototype called "Seam", and replacing the group line
    // alone would change both.
    const QByteArray plainProto(
        "<page name=\"seams\">\n            <properties>\n                <group name=\"Seam\"");
    const QByteArray dxfProto(
        "<page name=\"dxf seams\">\n            <properties>\n                <group name=\"Seam\"");
    // If the fixture's layout changes, these checks stop the test here. Otherwise the replacements
    // below would find nothing and the cases would run on an uncut template.
    ASSERT_GE(full.indexOf(plainProto), 0);
    ASSERT_GE(full.indexOf(dxfProto), 0);
    const QString plainText = QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'Seam'.");
    const QString dxfText = QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'DXF Seam'.");
    // Works on a copy, so each case starts from the full template and has a single defect.
    const auto cut = [&](const QByteArray& from, const QByteArray& to) {
        QByteArray t = full;
        return t.replace(from, to);
    };
    // The prototype must be the first node under properties: a comment in front of it gives the
    // same error as a renamed group. The name match is case-sensitive. On the DXF page the group
    // must also be called "Seam"; the error text says 'DXF Seam', yet renaming the group to that
    // still fails.
    const struct {
        const char* what;
        QByteArray templ;
        QString error; // empty: any non-empty text naming the page
        const char* page;
    } cases[] = {
        {"no seams page", cut("<page name=\"seams\">", "<page name=\"seams off\">"), QString(), "seams"},
        {"no dxf seams page", cut("<page name=\"dxf seams\">", "<page name=\"dxf off\">"), QString(), "dxf seams"},
        {"renamed prototype", cut(plainProto, QByteArray(plainProto).replace("\"Seam\"", "\"seam\"")), plainText, ""},
        {"comment before prototype", cut(plainProto, QByteArray(plainProto).replace("<group", "<!-- note --><group")),
         plainText, ""},
        {"dxf prototype renamed", cut(dxfProto, QByteArray(dxfProto).replace("\"Seam\"", "\"DXF Seam\"")), dxfText, ""},
    };
    for (const auto& c : cases) {
        // One seam of each kind makes the writer need both pages, so a cut in either one is
        // reached.
        ModelData model;
        model.seams.push_back(plainSeam(1.0));
        model.seams.push_back(dxfSeam(1));
        Workspace ws;
        // The output file exists beforehand with known content, so a failed write can be shown to
        // leave it as it was. This also holds when the defect is on the DXF page and the plain
        // page is intact.
        ASSERT_TRUE(writertest::writeText(ws.path("out.xml"), "earlier"));
        const Written w = ws.write(model, c.templ);
        EXPECT_FALSE(w.ok) << c.what;
        if (c.error.isEmpty())
            EXPECT_TRUE(w.error.contains(QLatin1String(c.page))) << c.what << ": " << w.error.toStdString();
        else
            EXPECT_EQ(c.error, w.error) << c.what;
        EXPECT_EQ(QByteArray("earlier"), w.text) << c.what;
    }
}

TEST(SeamPages, roundTripThroughTheSeamReader) {
    ModelData model;
    // The two plain seams use shapes other than the cylinder that plainSeam() sets, and the DXF
    // seam sits between them so that the order after reading differs from the order in the model.
    Seam* plain = plainSeam(512000.25);
    plain->setShape(Seam::Triangular);
    model.seams.push_back(plain);
    model.seams.push_back(dxfSeam(3));
    Seam* excavation = plainSeam(-7.0);
    excavation->setShape(Seam::Rectangular);
    excavation->setSeamType(Seam::Excavation);
    excavation->setInitializePressureType(0);
    // In this test just this seam turns the default resolution off, which is why exactly one
    // resolution domain is expected after reading.
    excavation->setUsesDefaultResolution(false);
    excavation->setSeamResolution(25.0);
    model.seams.push_back(excavation);

    Workspace ws;
    const Written first = ws.write(model, seamTemplate());
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    ModelData back = readBack(first.text);
    ASSERT_EQ(3u, back.seams.size());

    // The reader takes each page in turn: plain seams first, then DXF seams.
    const Seam* order[] = {model.seams[0], model.seams[2], model.seams[1]};
    for (int i = 0; i < 3; ++i) {
        const Seam& a = *order[i];
        const Seam& b = *back.seams[i];
        // Both sides are compared as "is not a DXF seam", so a seam read back as the wrong class
        // fails in either direction.
        EXPECT_EQ(nullptr == dynamic_cast<const SeamDXF*>(&a), nullptr == dynamic_cast<const SeamDXF*>(&b)) << i;
        EXPECT_EQ(a.material(), b.material()) << i;
        EXPECT_EQ(a.springModel(), b.springModel()) << i;
        // Numbers are compared for exact equality with no tolerance, so the written text must
        // carry enough digits to restore the same double.
        EXPECT_EQ(a.sigma1(), b.sigma1()) << i;
        EXPECT_EQ(a.sigma2(), b.sigma2()) << i;
        EXPECT_EQ(a.sigma3(), b.sigma3()) << i;
        EXPECT_EQ(a.sigma1Gradient(), b.sigma1Gradient()) << i;
        EXPECT_EQ(a.sigma3Gradient(), b.sigma3Gradient()) << i;
        EXPECT_EQ(a.stressActive(), b.stressActive()) << i;
        EXPECT_EQ(a.label(), b.label()) << i;
        EXPECT_EQ(a.flatJointNumberOfContactPoints(), b.flatJointNumberOfContactPoints()) << i;
        EXPECT_EQ(a.flatJointDiskRadiusMultiplier(), b.flatJointDiskRadiusMultiplier()) << i;
    }
    // The first two places hold the plain seams. The values below are compared for these alone;
    // what is particular to the DXF seam is checked at the end.
    for (int i : {0, 1}) {
        const Seam& a = *order[i];
        const Seam& b = *back.seams[i];
        EXPECT_EQ(a.origin(), b.origin()) << i;
        EXPECT_EQ(a.point1(), b.point1()) << i;
        EXPECT_EQ(a.point2(), b.point2()) << i;
        EXPECT_EQ(DVect3(a.dip(), a.dipDirection(), a.thickness()), DVect3(b.dip(), b.dipDirection(), b.thickness()));
        EXPECT_EQ(a.width(), b.width()) << i;
        EXPECT_EQ(a.length(), b.length()) << i;
        EXPECT_EQ(a.shape(), b.shape()) << i;
        EXPECT_EQ(a.seamType(), b.seamType()) << i;
        EXPECT_EQ(a.excavationState(), b.excavationState()) << i;
        EXPECT_EQ(a.usesGlobalCoordinate(), b.usesGlobalCoordinate()) << i;
        EXPECT_EQ(a.initializePressureActive(), b.initializePressureActive()) << i;
        EXPECT_EQ(a.initializePressureType(), b.initializePressureType()) << i;
        EXPECT_EQ(a.constantPressure(), b.constantPressure()) << i;
        EXPECT_EQ(a.applyPressureGradient(), b.applyPressureGradient()) << i;
        EXPECT_EQ(a.pressureGradient(), b.pressureGradient()) << i;
        EXPECT_EQ(a.pressureGradElevation(), b.pressureGradElevation()) << i;
        EXPECT_EQ(a.carterLeakoffActive(), b.carterLeakoffActive()) << i;
    }
    // A seam's own resolution comes back as a resolution domain.
    ASSERT_EQ(1u, back.resolutionSpecifications.size());
    EXPECT_EQ(25.0, back.resolutionSpecifications[0].localResolution);
    EXPECT_EQ(DVect3(-7.0, -20.5, -1500.0), back.resolutionSpecifications[0].origin);

    // The class of the model's own seam is known from dxfSeam(), so a static cast will do. The
    // class of the one read back is part of what is tested, hence the dynamic cast and the null
    // check before it is used.
    const auto& a = static_cast<const SeamDXF&>(*model.seams[1]);
    const auto* b = dynamic_cast<const SeamDXF*>(back.seams[2]);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(a.filename, b->filename);
    EXPECT_EQ(a.rotation, b->rotation);
    EXPECT_EQ(a.translation, b->translation);
    // A wrong face count stops the test before the loop indexes past the end of the shorter list.
    ASSERT_EQ(3, b->surface.faces.size());
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(a.surface.faces[f].t1, b->surface.faces[f].t1) << f;
        EXPECT_EQ(a.surface.faces[f].t2, b->surface.faces[f].t2) << f;
        EXPECT_EQ(a.surface.faces[f].t3, b->surface.faces[f].t3) << f;
    }
}

TEST(SeamPages, valuesAreWrittenInTheModelsUnits) {
    ModelData model;
    // The flag must not alter the numbers: 1640 goes in and the text for 1640 comes out, with no
    // conversion on the way.
    model.useFieldUnits = true;
    model.seams.push_back(plainSeam(1640.0));
    Workspace ws;
    // The same model is written twice because a conversion done in place and not undone would show
    // up as a different number in the second pass.
    for (int pass = 0; pass < 2; ++pass) {
        const Written w = ws.write(model, seamTemplate());
        ASSERT_TRUE(w.ok) << w.error.toStdString();
        const QDomElement g = page(parsed(w.text), "seams").firstChildElement().nextSiblingElement();
        EXPECT_EQ(HfData2File::doubleText(1640.0), item(g, "origin east"));
        EXPECT_EQ(HfData2File::doubleText(12.5), item(g, "constant pressure"));
    }
    EXPECT_EQ(1640.0, model.seams[0]->origin().x());
}

TEST(SeamPages, writtenAgainFromTheReadModelGivesTheSameBytes) {
    ModelData model;
    // The DXF seam has to come last. The reader returns plain seams first, so a list of plain,
    // DXF, plain would be written as 1 and 3 plus 2, but after reading as 1 and 2 plus 3, and the
    // bytes would differ.
    model.seams.push_back(plainSeam(3.0));
    model.seams.push_back(plainSeam(4.0));
    model.seams.push_back(dxfSeam(2));
    Workspace ws;
    const Written first = ws.write(model, seamTemplate());
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    ModelData back = readBack(first.text);
    // The second output gets its own file name, and both texts are held in memory for the
    // comparison.
    const Written second = ws.write(back, seamTemplate(), QStringLiteral("again.xml"));
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_EQ(first.text, second.text);
}
