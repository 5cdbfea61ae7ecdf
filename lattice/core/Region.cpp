/*
 * Tests points against boxes by projecting them on the box edges, and passes region bodies through
 * an archive. The same calls store and restore, so their order is the saved layout.
 */
#include "core/Region.h"

#include "core/Archive.h"

namespace morvellattice {

// The answer of a region that does not override this, such as jointRegion.
int32_t Region_base::regionAt(const DVect3&) const { return -1; }

rectRegion::rectRegion(int32_t id, int32_t priority, const DVect3& corner, const DVect3& axisU, const DVect3& axisV,
                       const DVect3& axisW, double lengthU, double lengthV, double lengthW)
    : Region_base(Rectangular), id(id), corner(corner), axisU(axisU), axisV(axisV), axisW(axisW), lengthU(lengthU),
      lengthV(lengthV), lengthW(lengthW) {
    // A base class member cannot appear in this constructor's initialiser list.
    this->priority = priority;
}

int32_t rectRegion::regionAt(const DVect3& p) const {
    if (id == -1) return -1;
    // Projections of p - corner on the edges; written as "inside" tests so
    // that a point with a NaN coordinate is outside.
    const DVect3 d = p - corner;
    // A distance along the edge only while the axis has unit length: an axis of length 2 would
    // double u and halve the box.
    const double u = axisU.dot(d);
    if (!(u >= 0.0 && u <= lengthU)) return -1;
    const double v = axisV.dot(d);
    if (!(v >= 0.0 && v <= lengthV)) return -1;
    const double w = axisW.dot(d);
    if (!(w >= 0.0 && w <= lengthW)) return -1;
    return id;
}

void rectRegion::archive(Archive& ar) {
    ar.archiveInt32(priority);
    ar.archiveInt32(id);
    ar.archiveVector3(corner);
    ar.archiveVector3(axisU);
    ar.archiveVector3(axisV);
    ar.archiveVector3(axisW);
    ar.archiveDouble(lengthU);
    ar.archiveDouble(lengthV);
    ar.archiveDouble(lengthW);
}

void jointRegion::archive(Archive& ar) { ar.archiveInt32(priority); }

} // namespace morvellattice
