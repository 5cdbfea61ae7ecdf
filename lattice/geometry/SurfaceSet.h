#pragma once
// A triangulated surface with a running bounding box, filled facet by facet
// or from one layer of a DXF drawing, and read by the inside and crossing
// tests of the CAD regions, DXF joint sets, seams and excavations.

#include "geometry/StlFacet.h"

#include <QList>
#include <QString>

namespace morvellattice {

class DXFData;

class SurfaceSet {
public:
    SurfaceSet();

    // Appends the facet (t1, t2, t3) and grows the box by its corners.
    void addFace(const DVect3& t1, const DVect3& t2, const DVect3& t3);

    // Adds the triangles of the first layer whose name equals layerName
    // ignoring case: each quadrilateral c0..c3 gives (c0, c1, c2) and, unless
    // c3 == c2 exactly, (c2, c3, c0); each triangle gives itself; each
    // polyline of more than four points is fanned around the mean of its
    // points (one triangle per point, the outline closed back to its first
    // point), so a closed outline is tiled without gaps or overlaps.
    // The box is reset first and so covers this layer only; facets already
    // in the list stay. Returns the facet count afterwards, or 0 (nothing
    // added) for an empty name, a drawing without layers or an unknown name.
    int buildFromDxfLayer(const QString& layerName, const DXFData& drawing);

    // Deletes every facet; the box is left as it is.
    void clear();

    // The inverted box (every minimum +DBL_MAX, every maximum -DBL_MAX).
    void resetBox();
    DCube boundingBox() const;

    // min x, max x, min y, max y, min z, max z
    double box[6];
    QList<StlFacet> faces;

private:
    void grow(const DVect3& p);
};

} // namespace morvellattice
