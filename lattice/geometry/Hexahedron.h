#pragma once
// One hexahedral zone of a grid file: its corners in the order read, their
// bounding box and their sum. Corners 0-3 form one face and 4-7 the
// opposite one, corner k + 4 joined to corner k by an edge; the faces are
// wound so that their normals point outwards (0-3 seen from outside
// clockwise, 4-7 counter-clockwise). Metres, model frame.

#include "gorsk/Vector.h"

#include <vector>

namespace morvellattice {

class Hexahedron {
public:
    // Appends p, widens the bounds to it and adds it to vertexSum.
    void addVertex(const DVect3& p);
    // vertexSum / number of vertices; (0, 0, 0) without vertices.
    DVect3 centroid() const;
    // Inside the bounds (inclusive) and strictly (by more than 1e-16 m)
    // behind each of the six face planes, so a point on a face shared by
    // two zones belongs to neither. False for anything but eight corners.
    bool contains(const DVect3& p) const;

    std::vector<DVect3> vertices;
    DCube bounds; // starts empty: lower +max, upper -max
    DVect3 vertexSum;
};

} // namespace morvellattice
