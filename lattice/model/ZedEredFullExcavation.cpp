/*
 * Turns two tunnels and a plane normal into the five planar faces that close a wedge, appended in
 * a fixed order to the list the object holds. Six points carry the whole shape, namely both root
 * starts and the tip, each shifted to either side of the plane, so neighbouring faces meet in
 * identical corners.
 */
#include "model/ZedEredFullExcavation.h"

#include "model/PerfTunnelGeo.h"

namespace morvellattice {

PerfTunnelFace::PerfTunnelFace(const DVect3& p0, const DVect3& p1, const DVect3& p2, const DVect3& p3,
                               const DVect3& normal)
    : points_{p0, p1, p2, p3}, normal_(normal), size_(4) {}

PerfTunnelFace::PerfTunnelFace(const DVect3& p0, const DVect3& p1, const DVect3& p2, const DVect3& normal)
    : points_{p0, p1, p2, DVect3(0, 0, 0)}, normal_(normal), size_(3) {}

void ZedEredFullExcavation::buildFaces(const PerfTunnelGeo* geo, const PerfTunnelGeo* geo2, const DVect3& normal,
                                       const double& sign) {
    if (!geo || !geo2) return;
    const PerfTunnelGeo& x = sign == 1.0 ? *geo : *geo2;
    const PerfTunnelGeo& y = sign == 1.0 ? *geo2 : *geo;
    // The swap by sign touches the roots only: the tip position comes from geo and its half-width
    // from geo2 for either sign.
    const DVect3& tip = geo->end();
    const double tipHalfWidth = geo2->radiusTip();

    const DVect3 xm = x.start() - normal * x.radius(), xp = x.start() + normal * x.radius();
    const DVect3 ym = y.start() - normal * y.radius(), yp = y.start() + normal * y.radius();
    const DVect3 tm = tip - normal * tipHalfWidth, tp = tip + normal * tipHalfWidth;

    faces_.reserve(faces_.size() + 5);
    // the side joining the two roots, the sides from each root to the tip
    faces_.append(PerfTunnelFace(xm, ym, yp, xp, (ym - xm).cross((ym - yp).unit())));
    // Only the second edge is made unit, so the first sets the normal's length: with a root radius
    // of 2 and a unit plane normal, perpendicular edges give length 4.
    faces_.append(PerfTunnelFace(ym, yp, tp, tm, (ym - yp).cross((ym - tm).unit())));
    faces_.append(PerfTunnelFace(xm, xp, tp, tm, (xp - xm).cross((xp - tp).unit())));
    // the two caps on either side of the tunnel plane
    faces_.append(PerfTunnelFace(xm, ym, tm, (ym - tm).cross((ym - xm).unit())));
    // The edges enter the cross product in the reverse order of the cap above, which turns this
    // normal the opposite way.
    faces_.append(PerfTunnelFace(xp, yp, tp, (yp - xp).cross((yp - tp).unit())));
}

} // namespace morvellattice
