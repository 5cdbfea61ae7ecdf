// The pages "seams" and "dxf seams". Each seam becomes a copy of its page's
// prototype group named "Seam n", n its 1-based position in the whole seam
// list, so a page shows gaps where seams of the other kind stand. Items are
// written through the seam tables (project/PageSchemas.h), as the seam
// holds them, in the model's unit system.
#include "projectwriter/HfData2File.h"

#include "project/PageSchemas.h"
#include "projectwriter/PageGroups.h"

#include "model/ModelData.h"
#include "model/Seam.h"
#include "model/SeamDXF.h"

namespace morvellattice {

namespace {

// The prototype's deep copy, renamed and no longer a prototype.
QDomElement seamCopy(const QDomNode& prototype, int position) {
    // toElement shares the cloned node rather than copying it again, so the attribute changes
    // below act on the clone and leave the prototype as it was. The node passed in must be an
    // element; writeSeamsPage checks that through isPrototypeNamed before any copy is made.
    QDomElement copy = prototype.cloneNode(true).toElement();
    copy.removeAttribute(QStringLiteral("name"));
    copy.removeAttribute(QStringLiteral("prototype"));
    copy.setAttribute(QStringLiteral("name"), QStringLiteral("%1 %2").arg(QStringLiteral("Seam")).arg(position));
    return copy;
}

// The comparison is exact and case-sensitive. An element without a name attribute compares as an
// empty string and so does not match "Seam".
bool isPrototypeNamed(const QDomNode& node, const QString& name) {
    return !node.isNull() && node.isElement() && node.toElement().attribute(QStringLiteral("name")) == name;
}

// Calls fill(element, name) for every element child of parent.
template <typename Fill> void walkChildren(const QDomNode& parent, Fill fill) {
    // The next sibling is read after fill returns, so fill must not detach e from its parent: a
    // detached element has no next sibling and the walk would end early.
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        fill(e, e.attribute(QStringLiteral("name")));
}

} // namespace

QString HfData2File::shapeName(int shape) {
    switch (shape) {
    case Seam::Rectangular:
        return QStringLiteral("Retangular");
    case Seam::Cylinder:
        return QStringLiteral("Cylinder");
    case Seam::Triangular:
        return QStringLiteral("Triangular");
    // A value outside the three shapes yields a null string, not an error, so a caller has to be
    // ready for empty text.
    default:
        return QString();
    }
}

// Both pages and both prototypes must exist as soon as the model has a seam, even when all seams
// are of one kind. The checks run before the loop, so a failure here leaves both pages without new
// groups.
bool HfData2File::writeSeamsPage() {
    if (data_->seams.empty()) return true;
    QDomNode plainProperties;
    if (!findPageProperties(plainProperties, QStringLiteral("seams"))) return false;
    QDomNode dxfProperties;
    if (!findPageProperties(dxfProperties, QStringLiteral("dxf seams"))) return false;
    // The prototype must be the very first child node of the page's properties, because no search
    // is made past it. New groups go to the end, so they do not displace it.
    const QDomNode plainPrototype = plainProperties.firstChild();
    if (!isPrototypeNamed(plainPrototype, QStringLiteral("Seam"))) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'Seam'.");
        return false;
    }
    const QDomNode dxfPrototype = dxfProperties.firstChild();
    if (!isPrototypeNamed(dxfPrototype, QStringLiteral("Seam"))) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'DXF Seam'.");
        return false;
    }
    int position = 0;
    for (const Seam* seam : data_->seams) {
        ++position;
        // The cast picks the page, while position counts both kinds. With the list plain, DXF,
        // plain, the plain page receives "Seam 1" and "Seam 3" and the DXF page "Seam 2". The list
        // must not hold null pointers, since both branches dereference the seam.
        if (const auto* dxf = dynamic_cast<const SeamDXF*>(seam))
            writeDxfSeamGroup(*dxf, dxfProperties, dxfPrototype, position);
        else
            writeSeamGroup(*seam, plainProperties, plainPrototype, position);
    }
    return true;
}

// Returns true when the item was handled. The table is tried first, so the three stress names are
// reached only for items it did not take. False lets writeDxfSeamGroup go on to its own table,
// while writeSeamGroup ignores it and moves to the next item.
bool HfData2File::writeSharedSeamItem(QDomElement e, const QString& name, const Seam& s, const DVect3& gradients) {
    if (pagegroups::setNamedItem(*this, e, schema::seamItems(), s)) return true;
    if (name == QLatin1String("Sigma1"))
        writeSigmaGroup(e, s.sigma1(), gradients.x(), 0.0);
    else if (name == QLatin1String("Sigma2"))
        writeSigmaGroup(e, s.sigma2(), gradients.y(), 0.0);
    else if (name == QLatin1String("Sigma3"))
        writeSigmaGroup(e, s.sigma3(), gradients.z(), 0.0);
    else
        return false;
    return true;
}

void HfData2File::writeSeamGroup(const Seam& s, QDomNode properties, QDomNode prototype, int position) {
    // The vector merely carries three separate scalars: x goes with Sigma1, y with Sigma2 and z
    // with Sigma3 in writeSharedSeamItem.
    const DVect3 gradients(s.sigma1Gradient(), s.sigma2Gradient(), s.sigma3Gradient());
    QDomElement group = seamCopy(prototype, position);
    walkChildren(group, [&](QDomElement e, const QString& name) { writeSharedSeamItem(e, name, s, gradients); });
    properties.appendChild(group);
}

void HfData2File::writeDxfSeamGroup(const SeamDXF& s, QDomNode properties, QDomNode prototype, int position) {
    const DVect3 gradients(s.sigma1Gradient(), s.sigma2Gradient(), s.sigma3Gradient());
    QDomElement group = seamCopy(prototype, position);
    QDomElement triangles;
    walkChildren(group, [&](QDomElement e, const QString& name) {
        if (writeSharedSeamItem(e, name, s, gradients)) return;
        if (pagegroups::setNamedItem(*this, e, schema::dxfSeamItems(), s)) return;
        // Reached when neither table took the item. The element is only remembered here and filled
        // after the walk; if several children bear this name, the last one is used.
        if (name == QLatin1String("triangles")) triangles = e;
    });
    // One group per face, its corners in order.
    if (!triangles.isNull()) {
        // Numbering restarts for each seam, so a surface of two faces adds "triangle 1" and
        // "triangle 2", each with "point 1" to "point 3". They follow whatever children the
        // element already has.
        int face = 0;
        for (const StlFacet& f : s.surface.faces) {
            QDomElement triangle = doc_.createElement(QStringLiteral("group"));
            triangle.setAttribute(QStringLiteral("name"), QStringLiteral("triangle %1").arg(++face));
            // The pointers refer into the seam's own face list, which stays unchanged during the
            // loop, so the corners are not copied.
            const DVect3* corners[3] = {&f.t1, &f.t2, &f.t3};
            for (int k = 0; k < 3; ++k) {
                QDomElement point = doc_.createElement(QStringLiteral("item"));
                point.setAttribute(QStringLiteral("name"), QStringLiteral("point %1").arg(k + 1));
                point.setAttribute(QStringLiteral("type"), QStringLiteral("vector"));
                setItemVector(point, corners[k]->x(), corners[k]->y(), corners[k]->z());
                triangle.appendChild(point);
            }
            triangles.appendChild(triangle);
        }
    }
    properties.appendChild(group);
}

} // namespace morvellattice
