/*
 * Sets up one cut plane, level at first and later placed by initialize.
 */
#include "CPSimple.h"

namespace morvel3d {

CPSimple::CPSimple() { setNormal(0, DVect3(0, 0, 1)); }

void CPSimple::initialize(const DVect3& origin, const DVect3& a, const DVect3&) {
    setOrigin(origin);
    setNormal(0, a);
}

} // namespace morvel3d
