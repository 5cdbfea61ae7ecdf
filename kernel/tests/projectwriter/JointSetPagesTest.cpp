// The five joint-set pages: group numbering per kind, statistical sets with
// their single joints, the nested content of the sets made from files, error
// texts of a cut template, and a round trip through the joint-set readers.

#include "FullModel.h"
#include "WriterTestSupport.h"

#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/XmlReader.h"

#include <QDomDocument>

#include <initializer_list>

using morvellattice::DataBase;
using morvellattice::Distribution;
using morvellattice::HfData2File;
using morvellattice::JointFracture;
using morvellattice::JointSet;
using morvellattice::JointSetDFN;
using morvellattice::JointSetDXF;
using morvellattice::JointSetFracman;
using morvellattice::JointSetRect;
using morvellattice::JointSetStat;
using morvellattice::JointTriangle;
using morvellattice::ModelData;
using morvellattice::StlFacet;
using writertest::fixturePath;
using writertest::fixtureTemplate;
using writertest::readAll;
using writertest::Workspace;
using writertest::Written;

namespace {

// Puts the test's joint-set pages in front of the histories page of the fixture template. A
// missing anchor would make the replace do nothing, and the tests would then fail far from the
// cause, so its presence is checked first.
QByteArray jointSetTemplate() {
    QByteArray text = fixtureTemplate();
    const QByteArray anchor("        <page name=\"histories\">");
    EXPECT_GE(text.indexOf(anchor), 0);
    // The anchor is appended again behind the inserted pages, because the replace consumes it and
    // the histories page would otherwise lose its opening tag.
    text.replace(anchor, readAll(fixturePath(QStringLiteral("jointset-pages.xml"))) + anchor);
    return text;
}

using writertest::fullmodel::fillCommon;

// Builds a heap-allocated set that the caller puts into a ModelData. Nearly every field gets a
// value of its own, so a value written to the wrong item shows up as a mismatch.
JointSetStat* statSet(int id, int singles) {
    auto* s = new JointSetStat;
    fillCommon(*s, id);
    s->dipAngle = Distribution(60.0, 5.0, "Gauss");
    s->dipDirection = Distribution(120.0, 10.0, "Uniform");
    s->spacing = Distribution(2.0, 0.5, "Log-Normal");
    s->areaRatio = Distribution(0.8, 0.0, "Gauss");
    s->radius = Distribution(15.0, 1.0, "Gauss");
    s->number = 12;
    s->gap = 0.01;
    s->usesGlobalCoordinate = true;
    s->crackInitialization = true;
    s->translation = DVect3(1.0, 2.0, 3.0);
    s->dipRotation = 4.0;
    s->dipDirectionRotation = 5.0;
    s->jointShape = 1;
    s->width = 20.0;
    s->length = 30.0;
    // Each single joint differs by its index: k = 1 gives id 101, aperture 0.002, dip angle 11,
    // dip direction 201 and radius 4. The aperture uses k + 1 so that the first joint's is 0.001
    // and not zero.
    for (int k = 0; k < singles; ++k) {
        JointSetStat j;
        fillCommon(j, 100 + k);
        j.aperture = Distribution(0.001 * (k + 1), 0.0002, "Uniform");
        j.dipAngle = Distribution(10.0 + k, 1.0, "Gauss");
        j.dipDirection = Distribution(200.0 + k, 1.0, "Gauss");
        j.radius = Distribution(3.0 + k, 0.0, "Gauss");
        j.jointShape = 1;
        // True for the second joint alone, so one set covers both texts of the flag and shows a
        // value carried over from one copy to the next.
        j.fromWellTrajectoryBuild = (k == 1);
        s->singleJoints.push_back(j);
    }
    return s;
}

// Triangle t has the points (t, 1, 2) and (3, t, -4.5). Both depend on t, so a test can tell the
// triangles apart.
JointSetDFN* dfnSet(int id, int triangles) {
    auto* s = new JointSetDFN;
    fillCommon(*s, id);
    // Differs on purpose from the "no" that setsMadeFromFiles expects for this kind: the writer
    // leaves the template's value in place, and equal values could not show that.
    s->usesGlobalCoordinate = true;
    for (int t = 0; t < triangles; ++t)
        s->triangles.push_back(JointTriangle{DVect3(t, 1.0, 2.0), DVect3(3.0, t, -4.5)});
    return s;
}

// Makes count triangular fractures, the one with index f lying flat at z = f. Fracman and
// rectangular sets share them, although the writer puts out fewer properties for rectangular ones.
QVector<JointFracture> fractures(int count) {
    QVector<JointFracture> list;
    for (int f = 0; f < count; ++f) {
        JointFracture j;
        // Ids start at 7 so that they cannot be confused with the position in the list: the group
        // "fracture 2" carries the number 8.
        j.id = 7 + f;
        j.vertexes = {DVect3(0.0, 0.0, f), DVect3(1.0, 0.0, f), DVect3(1.0, 1.0, f)};
        j.aperture = 0.003;
        j.normalStiffness = 2e10;
        j.shearStiffness = 1e10;
        list.append(j);
    }
    return list;
}

// With a count of 0 both lists of the set stay empty, which is the case checked for groups without
// children.
JointSetFracman* fracmanSet(int id, int count) {
    auto* s = new JointSetFracman;
    fillCommon(*s, id);
    s->usesGlobalCoordinate = true;
    s->fractures = fractures(count);
    if (count > 0) s->jointPropertyNames = QStringList{"Aperture", "Perm"};
    s->translation = DVect3(-1.0, -2.0, -3.0);
    return s;
}

JointSetRect* rectSet(int id, int count) {
    auto* s = new JointSetRect;
    fillCommon(*s, id);
    // The opposite of the "yes" expected in the output, which is the template's own value and is
    // not replaced from the set.
    s->usesGlobalCoordinate = false;
    s->fractures = fractures(count);
    s->translation = DVect3(4.0, 5.0, 6.0);
    return s;
}

// Face f has the corners (f, 0, 0), (f + 1, 0, 0) and (f, 1, 0.5), so the second face ends in (1,
// 1, 0.5).
JointSetDXF* dxfSet(int id, int faces) {
    auto* s = new JointSetDXF;
    fillCommon(*s, id);
    s->usesGlobalCoordinate = true;
    s->rotation = 22.5;
    s->translation = DVect3(7.0, 8.0, 9.0);
    for (int f = 0; f < faces; ++f)
        s->surface.faces.append(StlFacet(DVect3(f, 0.0, 0.0), DVect3(f + 1.0, 0.0, 0.0), DVect3(f, 1.0, 0.5)));
    return s;
}

// Uses EXPECT because the ASSERT macros return without a value and work only in void functions.
// After a parse failure the lookups below yield null elements, and the caller's comparisons fail
// instead of crashing.
QDomDocument parsed(const QByteArray& text) {
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(text));
    return doc;
}

// Returns the properties element of the named page, not the page element itself. An unknown name
// gives a null element, which can be passed on to the other helpers.
QDomElement page(const QDomDocument& doc, const QString& name) {
    QDomElement model = doc.documentElement().firstChildElement(QStringLiteral("model"));
    for (QDomElement p = model.firstChildElement(QStringLiteral("page")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("page")))
        if (p.attribute(QStringLiteral("name")) == name) return p.firstChildElement(QStringLiteral("properties"));
    return QDomElement();
}

// Lists the direct child groups in document order, so comparisons with it also check the order. A
// "*" marks a group that has the prototype attribute, whatever its value.
QStringList groupNames(const QDomElement& parent) {
    QStringList names;
    for (QDomElement g = parent.firstChildElement(QStringLiteral("group")); !g.isNull();
         g = g.nextSiblingElement(QStringLiteral("group")))
        names << g.attribute(QStringLiteral("name")) + (g.hasAttribute(QStringLiteral("prototype")) ? "*" : "");
    return names;
}

// Compares the whole name attribute and ignores the tag, so it finds items and groups alike.
// "single joint" therefore finds the prototype and not "single joint 1". With duplicates the first
// one wins.
QDomElement child(const QDomElement& parent, const QString& name) {
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.attribute(QStringLiteral("name")) == name) return e;
    return QDomElement();
}

// Keeps two cases apart: an absent item gives "<missing>", an item without text an empty string.
// QDomElement::text() would not do here, since it joins the texts of nested items such as the
// distribution inside an aperture.
QString item(const QDomElement& group, const QString& name) {
    const QDomElement e = child(group, name);
    if (e.isNull()) return QStringLiteral("<missing>");
    // The element's own text, without that of child items.
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isText()) return n.nodeValue().trimmed();
    return QString();
}

// Expected numbers go through the writer's own formatting, so these tests check which value lands
// in which item and leave the number format to the golden file.
QString d(double v) { return HfData2File::doubleText(v); }

// Parses a written file and runs the five page readers over it. Each reader returns its errors as
// a list, expected to be empty. The calls append to the same model, so their order fixes the order
// of back.jointSets, on which the round trip test relies.
ModelData readBack(const QByteArray& text) {
    DataBase db;
    EXPECT_TRUE(writertest::parseWritten(db, text));
    ModelData back;
    EXPECT_EQ(QStringList(), db.populateJointSetsPage(&back));
    EXPECT_EQ(QStringList(), db.populateDfnJointSetsPage(&back));
    EXPECT_EQ(QStringList(), db.populateFracmanJointSetsPage(&back));
    EXPECT_EQ(QStringList(), db.populateRectangularJointSetsPage(&back));
    EXPECT_EQ(QStringList(), db.populateDxfJointSetsPage(&back));
    return back;
}

// A model of the sets (taken over) written with templ, by default the
// template with the test's joint-set pages.
Written writtenSets(std::initializer_list<JointSet*> sets, const QByteArray& templ = jointSetTemplate()) {
    ModelData model;
    // The order of the arguments becomes the order in the model, and some group names depend on
    // it.
    for (JointSet* s : sets)
        model.jointSets.push_back(s);
    // The model and the workspace end with this call. Callers work on the text and error held in
    // the returned value.
    Workspace ws;
    return ws.write(model, templ);
}

} // namespace

// The kinds are interleaved so that a set's position in the whole list differs from its count
// within its kind. That separates the two ways of numbering.
TEST(JointSetPages, groupNumbersPerKind) {
    const Written w = writtenSets({statSet(1, 0), dfnSet(2, 1), statSet(3, 0), dxfSet(4, 1), dfnSet(5, 0),
                                   fracmanSet(6, 1), rectSet(7, 1), dxfSet(8, 0), rectSet(9, 0)});
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    const QDomDocument doc = parsed(w.text);
    // The second statistical set is called "Joint Set 3" and not 2. In this list 3 is both its id
    // and its place among all sets.
    EXPECT_EQ(QStringList({"Joint Set*", "Joint Set 1", "Joint Set 3"}), groupNames(page(doc, "jointsets")));
    // DFN sets stand at places 2 and 5 but are numbered 1 and 2, counted within their kind.
    EXPECT_EQ(QStringList({"DFN Joint Set*", "DFN Joint Set 1", "DFN Joint Set 2"}),
              groupNames(page(doc, "DFN Joint Sets")));
    // DXF groups carry the DFN stem and their position in the whole list.
    EXPECT_EQ(QStringList({"DXF Joint Set*", "DFN Joint Set 4", "DFN Joint Set 8"}),
              groupNames(page(doc, "DXF Joint Sets")));
    EXPECT_EQ(QStringList({"fracman joint set*", "fracman joint set 1"}), groupNames(page(doc, "fracman joint sets")));
    // Counted within the kind as well: the sets at places 7 and 9 become 1 and 2.
    EXPECT_EQ(QStringList({"rectangular joint set*", "rectangular joint set 1", "rectangular joint set 2"}),
              groupNames(page(doc, "rectangular joint sets")));
}

// Checks the items of one set, then its nested groups, then each single joint. The id of -1 covers
// negative ids.
TEST(JointSetPages, statisticalSetWithSingleJoints) {
    const Written w = writtenSets({statSet(-1, 3)});
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    // The first group on the page is the prototype; the written set follows it.
    const QDomElement g = page(parsed(w.text), "jointsets").firstChildElement().nextSiblingElement();
    // Expected texts of the set's own items. The id -1 appears as its unsigned 32-bit value
    // 4294967295, while the label keeps the sign. The flags are written as "yes" and "no".
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"item id", "4294967295"},
        {"description", "Weak= (0.10)"},
        {"dip angle", d(60.0)},
        {"dip direction", d(120.0)},
        {"reference point east", d(-10.0)},
        {"reference point up", d(-1200.0)},
        {"uses global coordinate", "yes"},
        {"crack initialization", "yes"},
        {"label", "label -1"},
        {"tensile strength", d(1.5)},
        {"friction", d(30.0)},
        {"cohesion", d(2.5)},
        {"normal_stiffness", d(1e10)},
        {"shear_stiffness", d(5e9)},
        {"dilation_angle", d(3.0)},
        {"zero_dilation_slip", d(0.002)},
        {"gap", d(0.01)},
        {"impermeable", "yes"},
        {"exclude from sub-lattice creation", "yes"},
        {"spacing", d(2.0)},
        {"aperture", d(0.001)}, // the first single joint's
        {"number", "12"},
        {"filename", "set -1.txt"},
        {"dip rotation", d(4.0)},
        {"dip direction rotation", d(5.0)},
        {"translation x", d(1.0)},
        {"translation z", d(3.0)},
        {"joint shape", "rectangular"},
        {"width", d(20.0)},
        {"length", d(30.0)},
        {"from well trajectory build", "no"},
    };
    // The item's name is streamed into the message, since the line number is the same for every
    // row.
    for (const auto& c : cases)
        EXPECT_EQ(c.text, item(g, c.name)) << c.name;
    // A distribution is an item holding its mean as text and the other parts as nested items. Type
    // and deviation of the aperture come from the first single joint, like the mean in the table.
    EXPECT_EQ(QStringLiteral("Uniform"), item(child(g, "aperture"), "distribution"));
    EXPECT_EQ(d(0.0002), item(child(g, "aperture"), "std deviation"));
    EXPECT_EQ(QStringLiteral("Log-Normal"), item(child(g, "spacing"), "distribution"));
    // Radius and area ratio sit one level deeper, in the group "optional", so a lookup directly
    // under the set would not find them.
    EXPECT_EQ(d(15.0), item(child(g, "optional"), "radius"));
    EXPECT_EQ(d(0.8), item(child(g, "optional"), "area ratio"));

    // The prototype stays first and the copies follow in ascending order.
    EXPECT_EQ(QStringList({"optional", "single joint*", "single joint 1", "single joint 2", "single joint 3"}),
              groupNames(g));
    // The prototype must be unchanged after three copies were made and filled. Its empty label and
    // the "no" show that no joint's values were written into it, not even the second joint's
    // "yes".
    const QDomElement prototype = child(g, "single joint");
    EXPECT_EQ(QString(), item(prototype, "label"));
    EXPECT_EQ(QStringLiteral("no"), item(prototype, "from well trajectory build"));
    // Group numbers start at 1 and ids at 100, so k = 1 is "single joint 2" with id 101, aperture
    // 0.002 and radius 4.
    for (int k = 0; k < 3; ++k) {
        const QDomElement j = child(g, QStringLiteral("single joint %1").arg(k + 1));
        EXPECT_EQ(QString::number(100 + k), item(j, "item id")) << k;
        EXPECT_EQ(d(0.001 * (k + 1)), item(j, "aperture")) << k;
        EXPECT_EQ(d(10.0 + k), item(j, "dip angle")) << k;
        EXPECT_EQ(d(200.0 + k), item(j, "dip direction")) << k;
        EXPECT_EQ(d(3.0 + k), item(j, "radius")) << k;
        // statSet gives the joints the same jointShape of 1 that makes the set itself
        // "rectangular". The expected "circular" shows that the joints' field does not reach the
        // file.
        EXPECT_EQ(QStringLiteral("circular"), item(j, "joint shape")) << k;
        // An empty text, not "<missing>": the item exists in the copy but has no value.
        EXPECT_EQ(QString(), item(j, "width")) << k;
        EXPECT_EQ(QString(k == 1 ? "yes" : "no"), item(j, "from well trajectory build")) << k;
    }
}

// One set of each kind made from files, plus a Fracman set without fractures. Most checks look at
// the second element of a list, where a copy that was not filled, or was filled with the first
// element's data, would show.
TEST(JointSetPages, setsMadeFromFiles) {
    const Written w = writtenSets({dfnSet(1, 2), fracmanSet(2, 2), rectSet(3, 1), dxfSet(4, 2), fracmanSet(5, 0)});
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    const QDomDocument doc = parsed(w.text);

    const QDomElement dfn = child(page(doc, "DFN Joint Sets"), "DFN Joint Set 1");
    EXPECT_EQ(QStringLiteral("no"), item(dfn, "uses global coordinate")); // kept from the template
    EXPECT_EQ(d(0.0005), item(dfn, "aperture"));
    EXPECT_EQ(d(10.0), item(dfn, "reference point east"));
    EXPECT_EQ(QStringLiteral("set 1.txt"), item(dfn, "filename"));
    // Triangles are numbered from 1, so "triangle 2" is the one built with t = 1: points (1, 1, 2)
    // and (3, 1, -4.5).
    const QDomElement triangle = child(child(dfn, "triangles"), "triangle 2");
    EXPECT_EQ(HfData2File::vectorText(1.0, 1.0, 2.0), item(triangle, "point1"));
    EXPECT_EQ(HfData2File::vectorText(3.0, 1.0, -4.5), item(triangle, "point2"));
    EXPECT_EQ(QStringLiteral("vector"), child(triangle, "point2").attribute("type"));

    const QDomElement fracman = child(page(doc, "fracman joint sets"), "fracman joint set 1");
    EXPECT_EQ(QStringLiteral("yes"), item(fracman, "uses global coordinate"));
    EXPECT_EQ(d(-2.0), item(fracman, "translation y"));
    EXPECT_EQ(QStringLiteral("label 2"), item(fracman, "label"));
    // The list groups are marked as prototypes and still hold the data: they are filled in place,
    // whereas the sets around them are copies without the mark.
    const QDomElement names = child(fracman, "joint property names");
    EXPECT_EQ(QStringLiteral("yes"), names.attribute("prototype"));
    // childNodes counts nodes of every kind, so exactly 2 also means that nothing else remains in
    // the group.
    EXPECT_EQ(2, names.childNodes().count());
    EXPECT_EQ(QStringLiteral("Perm"), names.lastChildElement().text());
    EXPECT_EQ(QStringLiteral("propertyname"), names.lastChildElement().attribute("name"));
    const QDomElement fractureList = child(fracman, "fractures");
    EXPECT_EQ(QStringLiteral("yes"), fractureList.attribute("prototype"));
    // No "*" here: the single fractures do not carry the prototype mark of the list around them.
    EXPECT_EQ(QStringList({"fracture 1", "fracture 2"}), groupNames(fractureList));
    const QDomElement second = child(fractureList, "fracture 2");
    // The nested groups repeat the number of their fracture, so a lookup has to use "vertexes 2"
    // inside "fracture 2".
    EXPECT_EQ(QStringList({"vertexes 2", "properties 2"}), groupNames(second));
    const QDomElement vertexes = child(second, "vertexes 2");
    EXPECT_EQ(3, vertexes.childNodes().count());
    // The last vertex of the fracture with f = 1 is (1, 1, 1), its height being f.
    EXPECT_EQ(HfData2File::vectorText(1.0, 1.0, 1.0), vertexes.lastChildElement().text());
    // Joining name and text in document order lets one comparison check the names, values, order
    // and number of the properties. The names are matched letter for letter, and the fracture
    // number is 7 + 1 = 8.
    QStringList props;
    for (QDomElement p = child(second, "properties 2").firstChildElement(); !p.isNull(); p = p.nextSiblingElement())
        props << p.attribute("name") + "=" + p.text();
    EXPECT_EQ(QStringList({"fracture number=8", "aperture=" + d(0.003), "normal stiffiness=" + d(2e10),
                           "shear stiffiness=" + d(1e10)}),
              props);

    // The set without fractures keeps both list groups, just without children.
    const QDomElement empty = child(page(doc, "fracman joint sets"), "fracman joint set 2");
    EXPECT_EQ(0, child(empty, "fractures").childNodes().count());
    EXPECT_EQ(0, child(empty, "joint property names").childNodes().count());
    // A null element also reports 0 child nodes, so this attribute is what proves that the group
    // "fractures" exists.
    EXPECT_EQ(QStringLiteral("yes"), child(empty, "fractures").attribute("prototype"));

    const QDomElement rect = child(page(doc, "rectangular joint sets"), "rectangular joint set 1");
    EXPECT_EQ(QStringLiteral("yes"), item(rect, "uses global coordinate")); // kept from the template
    EXPECT_EQ(0, child(rect, "joint property names").childNodes().count());
    // Rectangular fractures are written with their aperture alone, although fractures() also sets
    // an id and both stiffnesses.
    const QDomElement rectProps = child(child(child(rect, "fractures"), "fracture 1"), "properties 1");
    EXPECT_EQ(1, rectProps.childNodes().count());
    EXPECT_EQ(QStringLiteral("aperture"), rectProps.firstChildElement().attribute("name"));

    // The only DXF set is the fourth in the list and is therefore named with 4, not 1.
    const QDomElement dxf = child(page(doc, "DXF Joint Sets"), "DFN Joint Set 4");
    EXPECT_EQ(QStringLiteral("yes"), item(dxf, "uses global coordinate"));
    EXPECT_EQ(d(22.5), item(dxf, "rotation"));
    EXPECT_EQ(d(9.0), item(dxf, "translation z"));
    EXPECT_EQ(QStringLiteral("label 4"), item(dxf, "label"));
    // The second face, f = 1, has its third corner at (1, 1, 0.5). The item is called "point 3"
    // with a blank, unlike the "point1" of DFN triangles.
    const QDomElement face = child(child(dxf, "triangles"), "triangle 2");
    EXPECT_EQ(HfData2File::vectorText(1.0, 1.0, 0.5), item(face, "point 3"));
}

// Each case breaks one place of the template. The model holds just a statistical set, yet damage
// on the other four pages must fail too: one joint set is enough for all five pages to be
// required.
TEST(JointSetPages, cutTemplatesFailBeforeAnythingIsSaved) {
    const QByteArray full = jointSetTemplate();
    // Returns a changed copy and leaves the full template as it is for the next case. The check
    // catches a search text that no longer occurs, which would otherwise leave the template whole.
    // The deduced return type is a value, so no reference to the local t gets out.
    const auto cut = [&](const char* from, const char* to) {
        QByteArray t = full;
        EXPECT_GE(t.indexOf(from), 0) << from;
        return t.replace(from, to);
    };
    const QString stem = QStringLiteral("Invalid config file. Unable to retrieve prototype node from '%1'");
    // In "comment first" the prototype is still there but is no longer the first node of its page,
    // which counts as not found. In "DFN renamed" a change of case is enough, as names are
    // compared exactly. The page names in the error texts are not always spelled like the name
    // attributes in the template.
    const struct {
        const char* what;
        QByteArray templ;
        QString error; // empty: a text naming the page
        const char* page;
    } cases[] = {
        {"no DXF page", cut("<page name=\"DXF Joint Sets\">", "<page name=\"off\">"), QString(), "DXF Joint Sets"},
        {"comment first", cut("<group name=\"Joint Set\" prototype", "<!-- c --><group name=\"Joint Set\" prototype"),
         stem.arg("jointsets"), ""},
        {"DFN renamed", cut("<group name=\"DFN Joint Set\"", "<group name=\"DFN joint set\""),
         stem.arg("DFN joint sets"), ""},
        {"fracman renamed", cut("<group name=\"fracman joint set\"", "<group name=\"x\""),
         stem.arg("Fracman joint sets"), ""},
        {"rectangular renamed", cut("<group name=\"rectangular joint set\"", "<group name=\"x\""),
         stem.arg("Rectangular joint sets"), ""},
        {"DXF renamed", cut("<group name=\"DXF Joint Set\"", "<group name=\"x\""), stem.arg("DXF joint sets"), ""},
    };
    for (const auto& c : cases) {
        ModelData model;
        model.jointSets.push_back(statSet(1, 1));
        Workspace ws;
        // Stands for the result of an earlier run. After the failed write the output file must
        // still hold this text, which the last check of the loop compares.
        ASSERT_TRUE(writertest::writeText(ws.path("out.xml"), "earlier"));
        const Written w = ws.write(model, c.templ);
        EXPECT_FALSE(w.ok) << c.what;
        // For a missing page just the page's name is required in the message; the other cases fix
        // the whole text.
        if (c.error.isEmpty())
            EXPECT_TRUE(w.error.contains(QLatin1String(c.page))) << c.what << ": " << w.error.toStdString();
        else
            EXPECT_EQ(c.error, w.error) << c.what;
        EXPECT_EQ(QByteArray("earlier"), w.text) << c.what;
    }
    // Without joint sets no page is looked up.
    ModelData none;
    Workspace ws;
    EXPECT_TRUE(ws.write(none).ok);
}

TEST(JointSetPages, roundTripThroughTheReaders) {
    // In the order the readers append (one page after the other), with what
    // the format keeps of single joints: their apertures as plain values,
    // always in global coordinates.
    ModelData model;
    // The pointer is kept so that the single joints can be adjusted before the set goes into the
    // model.
    JointSetStat* stat = statSet(1, 3);
    for (JointSetStat& j : stat->singleJoints) {
        // Drops the deviation of 0.0002 and the type "Uniform", which a read does not bring back.
        // With them the second write would differ from the first, and the byte comparison at the
        // end would fail.
        j.aperture = Distribution(j.aperture.val(), 0.0, QString());
        j.usesGlobalCoordinate = true;
    }
    model.jointSets.push_back(stat);
    model.jointSets.push_back(statSet(2, 0));
    model.jointSets.push_back(dfnSet(3, 2));
    model.jointSets.push_back(fracmanSet(4, 2));
    // Kept for comparison with the set read back; the model holding it lives until the end of the
    // test.
    JointSetRect* rect = rectSet(5, 2);
    model.jointSets.push_back(rect);
    model.jointSets.push_back(dxfSet(6, 2));
    Workspace ws;
    const Written first = ws.write(model, jointSetTemplate());
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    ModelData back = readBack(first.text);
    // An ASSERT, because the fixed indexes below would otherwise reach past the end of the list.
    ASSERT_EQ(6u, back.jointSets.size());

    // The cast checks the kind at each index. The order of the readers gives statistical sets at 0
    // and 1, then DFN, Fracman, rectangular and DXF.
    const auto* s = dynamic_cast<const JointSetStat*>(back.jointSets[0]);
    ASSERT_NE(nullptr, s);
    ASSERT_EQ(3u, s->singleJoints.size());
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(100 + k, s->singleJoints[k].itemId) << k;
        // Doubles are compared exactly, so the text in the file must be precise enough to give
        // back the same value. For a joint set distribution() yields the aperture.
        EXPECT_EQ(0.001 * (k + 1), s->singleJoints[k].distribution().val()) << k;
    }
    // The set's own aperture was written from its first single joint, so 0.001 comes back here as
    // well.
    EXPECT_EQ(0.001, s->distribution().val());
    EXPECT_EQ(60.0, s->dipAngle.val());
    EXPECT_EQ(QStringLiteral("Uniform"), s->dipDirection.distribution());
    EXPECT_NE(0, s->jointShape);
    EXPECT_EQ(12, s->number);
    const auto* dfn = dynamic_cast<const JointSetDFN*>(back.jointSets[2]);
    ASSERT_NE(nullptr, dfn);
    ASSERT_EQ(2u, dfn->triangles.size());
    EXPECT_EQ(DVect3(3.0, 1.0, -4.5), dfn->triangles[1].point2);
    const auto* fracman = dynamic_cast<const JointSetFracman*>(back.jointSets[3]);
    ASSERT_NE(nullptr, fracman);
    ASSERT_EQ(2, fracman->fractures.size());
    // The second fracture's id, 7 + 1, comes back from the item "fracture number" and not from the
    // group's number 2.
    EXPECT_EQ(8, fracman->fractures[1].id);
    EXPECT_EQ(2e10, fracman->fractures[1].normalStiffness);
    EXPECT_EQ(QStringList({"Aperture", "Perm"}), fracman->jointPropertyNames);
    const auto* r = dynamic_cast<const JointSetRect*>(back.jointSets[4]);
    ASSERT_NE(nullptr, r);
    ASSERT_EQ(rect->fractures.size(), r->fractures.size());
    for (int k = 0; k < r->fractures.size(); ++k) {
        // Rules out that the comparison below succeeds merely because both sides are zero.
        EXPECT_NE(0.0, r->fractures[k].aperture) << k;
        EXPECT_EQ(rect->fractures[k].aperture, r->fractures[k].aperture) << k;
    }
    const auto* dxf = dynamic_cast<const JointSetDXF*>(back.jointSets[5]);
    ASSERT_NE(nullptr, dxf);
    ASSERT_EQ(2, dxf->surface.faces.size());
    EXPECT_EQ(DVect3(1.0, 1.0, 0.5), dxf->surface.faces[1].t3);
    EXPECT_EQ(22.5, dxf->rotation);

    // Written again from what was read: the same bytes.
    const Written second = ws.write(back, jointSetTemplate(), QStringLiteral("again.xml"));
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_EQ(first.text, second.text);
}

// The five pages of the shipped template as written for a set of each kind.
TEST(JointSetPages, itemTextsGolden) {
    // Two elements in each set make the golden file show the numbering of copies as well as their
    // content.
    const Written w = writtenSets({statSet(1, 2), dfnSet(3, 2), fracmanSet(4, 2), rectSet(5, 2), dxfSet(6, 2)},
                                  readAll(QStringLiteral(":/hf/hfconfig.xml")));
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    QByteArray pages;
    for (const char* name :
         {"jointsets", "DFN Joint Sets", "fracman joint sets", "rectangular joint sets", "DXF Joint Sets"}) {
        const QByteArray text = writertest::pageText(w.text, name);
        // Without this check a missing page would show only as a gap in the joined text; here the
        // message names the page.
        ASSERT_FALSE(text.isEmpty()) << name;
        pages += text + "\n";
    }
    EXPECT_TRUE(writertest::matchesGolden(QStringLiteral("jointset-pages.golden.xml"), pages));
}
