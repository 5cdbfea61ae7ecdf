/*
 * Keeps three plane normals and derives from them the axes where the planes meet and the vectors
 * that trim each plane to its quarter.
 */
#include "CPOctant.h"

#include "CPMultiPlane.h"

namespace morvel3d {

CPOctant::CPOctant() {
    setNormal(0, DVect3(1, 0, 0));
    setNormal(1, DVect3(0, 1, 0));
    setNormal(2, DVect3(0, 0, 1));
}

Orientation3 CPOctant::getOrientation(int index) const {
    return Orientation3(getNormal(index == 2 ? 2 : index == 1 ? 1 : 0));
}

// axis_ and inward_ are stored, not computed on demand, so they match the normals only if this
// runs after a change. For x, y and z, axis_[0] is -z and inward_[0][0] is y, towards the front of
// plane 1.
void CPOctant::updateAxes() {
    const DVect3& n0 = getNormal(0);
    const DVect3& n1 = getNormal(1);
    const DVect3& n2 = getNormal(2);
    axis_[0] = multiplane::normalise(n1.cross(n0));
    axis_[1] = multiplane::normalise(n2.cross(n0));
    axis_[2] = multiplane::normalise(n2.cross(n1));
    inward_[0][0] = n0.cross(axis_[0]);
    inward_[0][1] = n0.cross(axis_[1]);
    inward_[1][0] = axis_[0].cross(n1);
    inward_[1][1] = n1.cross(axis_[2]);
    inward_[2][0] = axis_[1].cross(n2);
    inward_[2][1] = axis_[2].cross(n2);
}

void CPOctant::initialize(const DVect3& origin, const DVect3& a, const DVect3& b) {
    setOrigin(origin);
    setNormal(0, a);
    setNormal(1, b);
    setNormal(2, a.cross(b));
}

// The pointers lead into inward_, so the result must not outlive this octant.
multiplane::Inward CPOctant::inwardVectors() const {
    multiplane::Inward in{};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 2; ++k)
            in.vectors[i][k] = &inward_[i][k];
    in.count = 2;
    return in;
}

} // namespace morvel3d
