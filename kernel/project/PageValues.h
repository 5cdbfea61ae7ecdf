#pragma once
// Items that several page readers share: the points of triangle items,
// the triangulated surfaces of DXF joint sets and seams, and the shape
// names of seams and resolution domains.

#include "project/Data.h"

#include "geometry/SurfaceSet.h"
#include "gorsk/Vector.h"

#include <QString>
#include <QVector>

namespace morvellattice {

// The points of one "triangle" item: its children's values (attributes
// left out) in order, each an "x,y,z" list (item::numbers: missing parts
// 0, so "1,2" is (1, 2, 0) and an empty text the origin).
QVector<DVect3> trianglePoints(const Data& triangle);

// Adds one face per child of triangles whose name contains "triangle",
// from its first three points; a child with fewer than three points adds
// no face (a made-up corner would stretch the bounding box), points after
// the third are ignored. Pending interface events run before every 200th
// such child.
void readTriangleFaces(SurfaceSet& surface, const Data& triangles);

// 0 for "Retangular" (the name the files have always carried), 1 for
// "Cylinder", 2 for "Triangular"; any other text gives 0.
int32_t seamShapeCode(const QString& text);

} // namespace morvellattice
