#include "geometry/Hexahedron.h"

namespace morvellattice {

void Hexahedron::addVertex(const DVect3& p) {
    vertices.push_back(p);
    bounds.expand(p);
    vertexSum += p;
}

DVect3 Hexahedron::centroid() const {
    if (vertices.empty()) return DVect3();
    return vertexSum / double(vertices.size());
}

bool Hexahedron::contains(const DVect3& p) const {
    if (vertices.size() != 8 || !bounds.contains(p)) return false;
    // Each face as (A, B, C) with n = (B - A) x (C - A) pointing outwards.
    static constexpr int faces[6][3] = {{4, 7, 3}, {5, 1, 2}, {4, 0, 1}, {7, 6, 2}, {0, 3, 2}, {4, 5, 6}};
    for (const auto& f : faces) {
        const DVect3& a = vertices[size_t(f[0])];
        DVect3 n = (vertices[size_t(f[1])] - a).cross(vertices[size_t(f[2])] - a);
        const double length = n.mag();
        if (length != 0.0) n /= length;
        if ((a - p).dot(n) < 1e-16) return false;
    }
    return true;
}

} // namespace morvellattice
