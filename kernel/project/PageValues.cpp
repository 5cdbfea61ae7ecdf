/*
 * Turns the children of triangle items into points and surface faces, and shape names into the
 * codes the model stores.
 */
#include "project/PageValues.h"

#include "project/ItemValue.h"

#include <QCoreApplication>
#include <QStringList>

namespace morvellattice {

QVector<DVect3> trianglePoints(const Data& triangle) {
    QVector<DVect3> points;
    for (const Data& p : triangle.children)
        if (!item::isAttribute(p)) points.append(item::numbers(p));
    return points;
}

void readTriangleFaces(SurfaceSet& surface, const Data& triangles) {
    int count = 0;
    for (const Data& t : triangles.children) {
        if (item::isAttribute(t) || !t.name.contains(QLatin1String("triangle"))) continue;
        // Handlers that run here see a surface that is only partly filled, so they must not change
        // or destroy it or the triangles being walked.
        if (++count % 200 == 0) QCoreApplication::processEvents();
        const QVector<DVect3> p = trianglePoints(t);
        if (p.size() >= 3) surface.addFace(p[0], p[1], p[2]);
    }
}

int32_t seamShapeCode(const QString& text) {
    if (text == QLatin1String("Cylinder")) return 1;
    if (text == QLatin1String("Triangular")) return 2;
    return 0; // "Retangular" and anything else
}

} // namespace morvellattice
