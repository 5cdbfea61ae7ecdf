/*
 * Measures and tests a tunnel's removal region by looping over its stored faces, so the tunnel's
 * own ends and radii play no part.
 */
#include "model/PerfTunnelGeo.h"

#include <algorithm>

namespace morvellattice {

namespace {
constexpr double kFaceTolerance = 1e-7;
}

PerfTunnelGeo::PerfTunnelGeo(const DVect3& start, const DVect3& end, TunnelType type, double radius, double radiusTip)
    : start_(start), end_(end), type_(type), radius_(radius), radiusTip_(radiusTip) {}

DCube PerfTunnelGeo::extent() const {
    DCube box;
    for (const PerfTunnelFace& face : zedEredExc_.faces()) {
        // At most four corners are read per face, and a negative size reads none.
        const int n = std::clamp<int>(face.size(), 0, 4);
        for (int i = 0; i < n; ++i)
            box.expand(face.points()[i]);
    }
    return box;
}

bool PerfTunnelGeo::isInside(const DVect3& p) const {
    for (const PerfTunnelFace& face : zedEredExc_.faces())
        if ((p - face.points()[0]).dot(face.normal()) < -kFaceTolerance) return false;
    // No face had the point behind it by more than the tolerance.
    return true;
}

} // namespace morvellattice
