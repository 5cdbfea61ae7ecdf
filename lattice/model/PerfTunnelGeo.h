#pragma once
// One perforation tunnel in metres: root, tip, kind, radii at both ends and,
// for a ZedEred inclined tunnel whose surrounding rock is removed, the faces
// of that removal region. A value type; copies share the face list until
// one of them changes it.

#include "model/ZedEredFullExcavation.h"

#include "gorsk/Vector.h"

#include <cstdint>

namespace morvellattice {

class PerfTunnelGeo {
public:
    enum TunnelType : int32_t {
        FirstInPlane = 0, // first tunnel of a station: the station's cluster is built on it
        OtherInPlane = 1, // every further tunnel of the station
        Inclined = 2      // a ZedEred inclined tunnel
    };

    // Zero geometry, FirstInPlane, no faces.
    PerfTunnelGeo() = default;
    PerfTunnelGeo(const DVect3& start, const DVect3& end, TunnelType type, double radius, double radiusTip);

    const DVect3& start() const { return start_; }
    const DVect3& end() const { return end_; }
    TunnelType type() const { return type_; }
    const double& radius() const { return radius_; }
    const double& radiusTip() const { return radiusTip_; }
    const ZedEredFullExcavation* zedEredExc() const { return &zedEredExc_; }
    ZedEredFullExcavation& zedEredExc() { return zedEredExc_; }

    // Box of the corners of the removal faces (the tunnel's own start, end
    // and radii are not in it); the inverted box (every minimum the largest
    // double, every maximum its negative) without faces.
    DCube extent() const;

    // Inside the removal region: (p - face corner 0) . face normal >= -1e-7
    // for every face, the normals taken as stored. True without faces.
    bool isInside(const DVect3& p) const;

private:
    DVect3 start_;
    DVect3 end_;
    TunnelType type_ = FirstInPlane;
    double radius_ = 0.0;
    double radiusTip_ = 0.0;
    ZedEredFullExcavation zedEredExc_;
};

} // namespace morvellattice
