#include "generation/CADExclude.h"

#include "dxf/DXFData.h"
#include "geometry/Util.h"
#include "gorsk/Exception.h"
#include "model/CADData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvellattice {

namespace {

// (e x q) . (e x o) > 0: p lies strictly on the side of the line through
// from along e where opposite lies.
inline bool sameSide(const DVect3& e, const DVect3& from, const DVect3& p, const DVect3& opposite) {
    return e.cross((p - from).unit()).dot(e.cross((opposite - from).unit())) > 0.0;
}

// The projection p of a point on the facet's plane lies strictly inside the
// triangle; on an edge or a corner it does not.
inline bool projectsInside(const StlFacet& f, const DVect3& p) {
    return sameSide(f.e1, f.t1, p, f.t3) && sameSide(f.e2, f.t2, p, f.t1) && sameSide(f.e3, f.t3, p, f.t2);
}

} // namespace

CADExclude::CADExclude(double latticeResolution) : resolution(latticeResolution) {
    kind = Cad;
    for (int i = 0; i < 3; ++i) {
        box[2 * i] = std::numeric_limits<double>::max();
        box[2 * i + 1] = -std::numeric_limits<double>::max();
    }
}

uint64_t CADExclude::classBits(int32_t boundaryClass) {
    switch (boundaryClass) {
    case FreeClass:
        return freeBoundary;
    case FixedClass:
        return fixedAll;
    case RollerXClass:
        return fixedX;
    case RollerYClass:
        return fixedY;
    case RollerZClass:
        return fixedZ;
    default:
        return 0;
    }
}

void CADExclude::build(const CADData& cad, const DXFData* drawing) {
    for (SurfaceSet* set : {&freeSet, &fixedSet, &rollerXSet, &rollerYSet, &rollerZSet}) {
        set->clear();
        set->resetBox();
    }
    for (const CADLayer& layer : cad.layers) {
        if (layer.kind < 0 || layer.kind >= CADLayer::kindCount) throw Exception("Invalid CAD layer boundary type\n");
        SurfaceSet* set = nullptr;
        switch (layer.kind) {
        case CADLayer::Free:
            set = &freeSet;
            break;
        case CADLayer::Fixed:
            set = &fixedSet;
            break;
        case CADLayer::RollerX:
            set = &rollerXSet;
            break;
        case CADLayer::RollerY:
            set = &rollerYSet;
            break;
        case CADLayer::RollerZ:
            set = &rollerZSet;
            break;
        default:
            break;
        }
        if (set && drawing) set->buildFromDxfLayer(layer.name, *drawing);
    }

    freeCount = int32_t(freeSet.faces.size());
    fixedCount = int32_t(fixedSet.faces.size());
    rollerXCount = int32_t(rollerXSet.faces.size());
    rollerYCount = int32_t(rollerYSet.faces.size());
    rollerZCount = int32_t(rollerZSet.faces.size());

    facets.clear();
    facets.reserve(freeCount + fixedCount + rollerXCount + rollerYCount + rollerZCount);
    for (const SurfaceSet* set : {&freeSet, &fixedSet, &rollerXSet, &rollerYSet, &rollerZSet})
        facets += set->faces;

    for (int i = 0; i < 3; ++i) {
        box[2 * i] = std::numeric_limits<double>::max();
        box[2 * i + 1] = -std::numeric_limits<double>::max();
    }
    for (const StlFacet& f : facets)
        for (int i = 0; i < 3; ++i) {
            box[2 * i] = std::min(box[2 * i], f.box[2 * i]);
            box[2 * i + 1] = std::max(box[2 * i + 1], f.box[2 * i + 1]);
        }
}

int32_t CADExclude::classOf(int index) const {
    int limit = freeCount;
    if (index < limit) return FreeClass;
    if (index < (limit += fixedCount)) return FixedClass;
    if (index < (limit += rollerXCount)) return RollerXClass;
    if (index < (limit += rollerYCount)) return RollerYClass;
    return RollerZClass;
}

bool CADExclude::locate(const DVect3& p, int32_t& boundaryClass, DVect3& facetNormal, double scale) const {
    boundaryClass = -1;
    const DCube bounds(DVect3(box[0], box[2], box[4]), DVect3(box[1], box[3], box[5]));
    if (!bounds.contains(p)) return false;

    // Near test, last triangle first: the last match in facets order wins.
    // A point within d of a triangle's plane that projects into the
    // triangle lies within d of the triangle's box, so the box is a safe
    // quick reject.
    const double d = scale * resolution;
    const double margin = 1.01 * d;
    for (int i = facets.size() - 1; i >= 0; --i) {
        const StlFacet& f = facets[i];
        if (p.x() < f.box[0] - margin || p.x() > f.box[1] + margin || p.y() < f.box[2] - margin ||
            p.y() > f.box[3] + margin || p.z() < f.box[4] - margin || p.z() > f.box[5] + margin)
            continue;
        // Signed distance W from the plane; projection p - W n.
        const double w = f.normal.dot(p - f.t1);
        if (!(std::fabs(w) < d)) continue;
        if (!projectsInside(f, p - f.normal * w)) continue;
        boundaryClass = classOf(i);
        facetNormal = f.normal;
        break;
    }

    return Util::IsInVolume(bounds, facets, p);
}

bool CADExclude::zRayInside(const DVect3& p) const { return Util::IsInVolumeZ(facets, p); }

bool CADExclude::testPoint(const DVect3& p, uint64_t& bits, double scale, bool) {
    int32_t boundaryClass = -1;
    DVect3 normal;
    if (!locate(p, boundaryClass, normal, scale)) return true;
    if (boundaryClass >= 0) {
        bits |= classBits(boundaryClass);
        boundaryNormal = normal;
    }
    return false;
}

} // namespace morvellattice
