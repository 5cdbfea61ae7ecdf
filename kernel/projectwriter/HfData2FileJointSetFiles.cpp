// Groups of the joint sets made from files: DFN point pairs, FracMan and
// rectangular fractures, DXF faces. Items are written through the
// joint-set tables (project/JointSetSchemas.h), as the set holds them, in
// the model's unit system, a fracture's properties through the fracture
// tables there; the other groups made from files are the page's.
#include "projectwriter/HfData2File.h"

#include "project/JointSetSchemas.h"
#include "projectwriter/PageGroups.h"

#include "model/ImportedJointSets.h"

#include <QCoreApplication>

namespace morvellattice {

namespace {

// The prototype's deep copy named "stem n", no longer a prototype.
QDomElement namedCopy(const QDomNode& prototype, const QString& stem, int number) {
    // The deep clone stays outside the tree until a caller appends it, so filling the copy leaves
    // the template's prototype as it was for the next set.
    QDomElement copy = prototype.cloneNode(true).toElement();
    copy.removeAttribute(QStringLiteral("name"));
    copy.removeAttribute(QStringLiteral("prototype"));
    copy.setAttribute(QStringLiteral("name"), QStringLiteral("%1 %2").arg(stem).arg(number));
    return copy;
}

// The new element is attached before it is returned. Qt's DOM handles share their node, so
// attributes and children that a caller adds through the returned handle land in the document
// although parent is passed by value. A null type leaves the attribute out, which is how groups
// are made; items pass one.
QDomElement newNode(QDomDocument& doc, QDomNode parent, const char* tag, const QString& name,
                    const char* type = nullptr) {
    QDomElement e = doc.createElement(QLatin1String(tag));
    e.setAttribute(QStringLiteral("name"), name);
    if (type) e.setAttribute(QStringLiteral("type"), QLatin1String(type));
    parent.appendChild(e);
    return e;
}

// Visits direct child elements only; text nodes and comments between them are skipped. The next
// sibling is read after fill returns, so fill may append children below the element it gets but
// must not take that element out of its parent, or the walk would end early.
template <typename Fill> void walkChildren(const QDomNode& parent, Fill fill) {
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        fill(e, e.attribute(QStringLiteral("name")));
}

// The type attribute of a new item of kind.
const char* typeOf(schema::Kind kind) { return kind == schema::Kind::Integer ? "int" : "double"; }

// "fracture n" groups: the vertexes, then the properties by the set kind's
// fracture table (all four of a FracMan fracture, only the aperture of a
// rectangular one).
void writeFractures(HfData2File& w, QDomDocument& doc, QDomElement fractures, const QVector<JointFracture>& list,
                    const schema::Schema<JointFracture>& items) {
    int n = 0;
    for (const JointFracture& f : list) {
        // Lets pending events run between fractures so that a long list does not block the event
        // loop. Handlers therefore run in the middle of this loop, and none of them may change the
        // list or the document being built.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Counted up before the names are built, so the first fracture yields "fracture 1" holding
        // "vertexes 1" and "properties 1"; the nested groups carry the number of their fracture.
        ++n;
        QDomElement fracture = newNode(doc, fractures, "group", QStringLiteral("fracture %1").arg(n));
        QDomElement vertexes = newNode(doc, fracture, "group", QStringLiteral("vertexes %1").arg(n));
        for (const DVect3& v : f.vertexes)
            w.setItemVector(newNode(doc, vertexes, "item", QStringLiteral("vertex"), "vector"), v.x(), v.y(), v.z());
        // This group is created for each fracture, even when the table marks no item as written,
        // in which case it stays empty.
        QDomElement properties = newNode(doc, fracture, "group", QStringLiteral("properties %1").arg(n));
        for (const schema::Item<JointFracture>& i : items)
            if (i.isWritten())
                w.setItemText(newNode(doc, properties, "item", QLatin1String(i.name()), typeOf(i.kind())), i.text(f));
    }
}

} // namespace

// Here index counts from zero and the group name from one: index 0 gives "DFN Joint Set 1". The
// group is filled while still detached and joins the page last.
void HfData2File::writeDfnJointSetGroup(const JointSetDFN& set, QDomNode prototype, QDomNode properties, int index) {
    QDomElement group = namedCopy(prototype, QStringLiteral("DFN Joint Set"), index + 1);
    walkChildren(group, [&](QDomElement e, const QString& name) {
        // The table has first claim on an element. Only a name it does not handle reaches the test
        // for the list below, so a table entry called "triangles" would keep the list from being
        // written.
        if (pagegroups::setNamedItem(*this, e, schema::dfnJointSetItems(), set)) return;
        if (name == QLatin1String("triangles")) {
            int n = 0;
            for (const JointTriangle& t : set.triangles) {
                // Triangles are appended after whatever the prototype's element already holds. Two
                // of them become "triangle 1" and "triangle 2", each with the items "point1" and
                // "point2".
                QDomElement triangle = newNode(doc_, e, "group", QStringLiteral("triangle %1").arg(++n));
                setItemVector(newNode(doc_, triangle, "item", QStringLiteral("point1"), "vector"), t.point1.x(),
                              t.point1.y(), t.point1.z());
                setItemVector(newNode(doc_, triangle, "item", QStringLiteral("point2"), "vector"), t.point2.x(),
                              t.point2.y(), t.point2.z());
            }
        }
    });
    // Appending at the end keeps the prototype as the page's first child, which is where
    // writeJointSetsPage fetches it again for the next set.
    properties.appendChild(group);
}

void HfData2File::writeFracmanJointSetGroup(const JointSetFracman& set, QDomNode prototype, QDomNode properties,
                                            int index) {
    QDomElement group = namedCopy(prototype, QStringLiteral("fracman joint set"), index + 1);
    // Both lists grow inside elements copied from the prototype. The property items all share the
    // name "propertyname", so only their order tells them apart, and it follows the set's list.
    walkChildren(group, [&](QDomElement e, const QString& name) {
        if (pagegroups::setNamedItem(*this, e, schema::fracmanJointSetItems(), set)) return;
        if (name == QLatin1String("joint property names")) {
            for (const QString& p : set.jointPropertyNames)
                setItemText(newNode(doc_, e, "item", QStringLiteral("propertyname"), "string"), p);
        } else if (name == QLatin1String("fractures"))
            writeFractures(*this, doc_, e, set.fractures, schema::fracmanFractureItems());
    });
    properties.appendChild(group);
}

void HfData2File::writeRectJointSetGroup(const JointSetRect& set, QDomNode prototype, QDomNode properties, int index) {
    QDomElement group = namedCopy(prototype, QStringLiteral("rectangular joint set"), index + 1);
    // Same walk as for a FracMan set, but with the rectangular fracture table, which decides which
    // property items each fracture gets.
    walkChildren(group, [&](QDomElement e, const QString& name) {
        if (pagegroups::setNamedItem(*this, e, schema::rectJointSetItems(), set)) return;
        if (name == QLatin1String("fractures"))
            writeFractures(*this, doc_, e, set.fractures, schema::rectFractureItems());
    });
    properties.appendChild(group);
}

void HfData2File::writeDxfJointSetGroup(const JointSetDXF& set, QDomNode prototype, QDomNode properties, int index) {
    // DXF groups carry the DFN stem.
    QDomElement group = namedCopy(prototype, QStringLiteral("DFN Joint Set"), index + 1);
    walkChildren(group, [&](QDomElement e, const QString& name) {
        if (pagegroups::setNamedItem(*this, e, schema::dxfJointSetItems(), set)) return;
        if (name == QLatin1String("triangles")) {
            int n = 0;
            for (const StlFacet& f : set.surface.faces) {
                QDomElement triangle = newNode(doc_, e, "group", QStringLiteral("triangle %1").arg(++n));
                // Pointers to the facet's corners let one loop write all three without copying the
                // vectors. The names have a space before the number, "point 1" to "point 3",
                // unlike the "point1" and "point2" of a DFN triangle.
                const DVect3* corners[3] = {&f.t1, &f.t2, &f.t3};
                for (int k = 0; k < 3; ++k)
                    setItemVector(newNode(doc_, triangle, "item", QStringLiteral("point %1").arg(k + 1), "vector"),
                                  corners[k]->x(), corners[k]->y(), corners[k]->z());
            }
        }
    });
    properties.appendChild(group);
}

} // namespace morvellattice
