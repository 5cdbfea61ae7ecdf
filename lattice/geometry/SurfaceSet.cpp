/*
 * Gathers triangles into a facet list whose box grows with each addFace(), and turns the
 * quadrilaterals, triangles and polylines of a DXF layer into such facets. Facets and box are
 * reset separately: emptying a set for refilling through addFace() takes both clear() and
 * resetBox().
 */
#include "geometry/SurfaceSet.h"

#include "dxf/DXFData.h"

#include <limits>

namespace morvellattice {

SurfaceSet::SurfaceSet() { resetBox(); }

void SurfaceSet::resetBox() {
    for (int i = 0; i < 3; ++i) {
        box[2 * i] = std::numeric_limits<double>::max();
        box[2 * i + 1] = -std::numeric_limits<double>::max();
    }
}

DCube SurfaceSet::boundingBox() const { return DCube(DVect3(box[0], box[2], box[4]), DVect3(box[1], box[3], box[5])); }

void SurfaceSet::grow(const DVect3& p) {
    for (int i = 0; i < 3; ++i) {
        // Both tests run for each point, since the first point in an inverted box has to set the
        // minimum and the maximum.
        if (p[i] < box[2 * i]) box[2 * i] = p[i];
        if (p[i] > box[2 * i + 1]) box[2 * i + 1] = p[i];
    }
}

void SurfaceSet::addFace(const DVect3& t1, const DVect3& t2, const DVect3& t3) {
    faces.append(StlFacet(t1, t2, t3));
    grow(t1);
    grow(t2);
    grow(t3);
}

void SurfaceSet::clear() { faces.clear(); }

int SurfaceSet::buildFromDxfLayer(const QString& layerName, const DXFData& drawing) {
    resetBox();
    if (layerName.isEmpty() || drawing.layers().empty()) return 0;
    const DXFLayer* layer = nullptr;
    for (const DXFLayer* l : drawing.layers()) {
        if (l->name.compare(layerName, Qt::CaseInsensitive) == 0) {
            layer = l;
            break;
        }
    }
    if (!layer) return 0;

    for (const DXFQuad& q : layer->quads) {
        addFace(q.corners[0], q.corners[1], q.corners[2]);
        // A quadrilateral with c3 == c2 is really a triangle; its second half would have a zero
        // edge and no area.
        if (q.corners[3] != q.corners[2]) addFace(q.corners[2], q.corners[3], q.corners[0]);
    }
    for (const DXFTriangle& t : layer->triangles)
        addFace(t.corners[0], t.corners[1], t.corners[2]);

    // Fan around the centroid: triangle (c, p[i], p[i+1]) with the last point
    // joined back to the first. A repeated closing point gives one
    // zero-area facet, which no ray crosses.
    for (const DXFPolyline& line : layer->polylines) {
        const size_t n = line.size();
        if (n <= 4) continue;
        DVect3 c;
        for (const DVect3& p : line)
            c += p;
        c /= double(n);
        for (size_t i = 0; i < n; ++i)
            addFace(c, line[i], line[(i + 1) % n]);
    }
    // Counts the whole list, including facets present before the call.
    return int(faces.size());
}

} // namespace morvellattice
