#pragma once
// The rock to be removed next to a ZedEred inclined tunnel: a wedge spanned
// by the root of the central tunnel, the root of the inclined tunnel and
// their common tip, thickened across the tunnel plane by the tunnels' radii.
// It is held as planar faces whose normals point into the wedge.

#include "gorsk/Vector.h"

#include <QVector>
#include <cstdint>

namespace morvellattice {

class PerfTunnelGeo;

// One planar face: three or four corners and a normal that points into the
// removal region. The normal is not of unit length: it carries the length
// of the edge it was built from (metres), so a signed distance against it
// is in metres times that length.
class PerfTunnelFace {
public:
    // size 0: no corners.
    PerfTunnelFace() = default;
    PerfTunnelFace(const DVect3& p0, const DVect3& p1, const DVect3& p2, const DVect3& p3, const DVect3& normal);
    // Triangle; the fourth point is (0, 0, 0).
    PerfTunnelFace(const DVect3& p0, const DVect3& p1, const DVect3& p2, const DVect3& normal);

    // The first of four points; only the first size() are corners.
    const DVect3* points() const { return points_; }
    const DVect3& normal() const { return normal_; }
    const int32_t& size() const { return size_; }

private:
    DVect3 points_[4];
    DVect3 normal_;
    int32_t size_ = 0;
};

// The faces bounding one removal wedge. Copies share the face list until
// one of them changes it.
class ZedEredFullExcavation {
public:
    const QVector<PerfTunnelFace>& faces() const { return faces_; }

    // Appends the five faces of the wedge (faces already held stay):
    //   sign == 1.0 exactly: X = geo, Y = geo2; otherwise (NaN included)
    //   X = geo2, Y = geo. Tip T = geo's end with half-width geo2's tip
    //   radius; X and Y are widened by their root radii along normal (used
    //   as given, not normalised again).
    //   1 (4) X-, Y-, Y+, X+   normal (Y- - X-) x unit(Y- - Y+)
    //   2 (4) Y-, Y+, T+, T-   normal (Y- - Y+) x unit(Y- - T-)
    //   3 (4) X-, X+, T+, T-   normal (X+ - X-) x unit(X+ - T+)
    //   4 (3) X-, Y-, T-       normal (Y- - T-) x unit(Y- - X-)
    //   5 (3) X+, Y+, T+       normal (Y+ - X+) x unit(Y+ - T+)
    // unit() of a zero edge is the zero edge. With geo an inclined tunnel,
    // geo2 its central tunnel, normal the unit normal of their plane and
    // sign +1 for the rear, -1 for the forward inclined tunnel, every normal
    // points into the wedge.
    void buildFaces(const PerfTunnelGeo* geo, const PerfTunnelGeo* geo2, const DVect3& normal, const double& sign);

private:
    QVector<PerfTunnelFace> faces_;
};

} // namespace morvellattice
