#pragma once
// Measures of a cut face for the tests.

#include "cassel/CPPlane.h"

namespace testsupport {

// A polygon's area vector (Newell): half the sum of p_i x p_(i+1).
inline DVect3 areaOf(const morvel3d::CPFace& f) {
    DVect3 a(0, 0, 0);
    for (std::size_t i = 0; i < f.size(); ++i)
        a += f.vertices[i].position.cross(f.vertices[(i + 1) % f.size()].position);
    return a * 0.5;
}

// The mean of a polygon's vertices.
inline DVect3 centroidOf(const morvel3d::CPFace& f) {
    DVect3 c(0, 0, 0);
    for (const morvel3d::CPVertex& v : f.vertices)
        c += v.position;
    return c / double(f.size());
}

} // namespace testsupport
