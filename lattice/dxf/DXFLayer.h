#pragma once
// The geometry of one layer of a DXF drawing, in drawing coordinates.

#include "gorsk/Vector.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace morvellattice {

struct DXFQuad {
    DXFQuad() = default;
    DXFQuad(const DVect3& p1, const DVect3& p2, const DVect3& p3, const DVect3& p4)
        : corners{p1, p2, p3, p4}, centroid((p1 + p2 + p3 + p4) * 0.25) {}
    DVect3 corners[4];
    DVect3 centroid; // mean of the four corners
};

struct DXFTriangle {
    DXFTriangle() = default;
    DXFTriangle(const DVect3& p1, const DVect3& p2, const DVect3& p3)
        : corners{p1, p2, p3}, centroid((p1 + p2 + p3) / 3.0) {}
    DVect3 corners[3];
    DVect3 centroid; // mean of the three corners
};

using DXFPolyline = std::vector<DVect3>;

struct DXFLayer {
    explicit DXFLayer(const QString& layerName) : name(layerName) {}
    bool isEmpty() const { return quads.empty() && triangles.empty() && polylines.empty(); }

    QString name;       // as read (the reader upper-cases it)
    int32_t active = 1; // only active layers count for the drawing's bounds
    std::vector<DXFQuad> quads;
    std::vector<DXFTriangle> triangles;
    std::vector<DXFPolyline> polylines;
};

} // namespace morvellattice
