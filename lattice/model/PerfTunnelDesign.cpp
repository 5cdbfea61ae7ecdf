/*
 * Turns a perforated segment into explicit tunnels in one pass. It converts the inputs to metres,
 * builds an axis and a perpendicular tunnel vector, rejects empty or oversized designs, then walks
 * the stations. Each station turns the tunnel vector about the axis and appends its tunnels; the
 * optional inclined pair follows its central tunnel directly, which the face building relies on
 * when it indexes them.
 */
#include "model/PerfTunnelDesign.h"

#include "geometry/Util.h"
#include "model/UnitFactors.h"
#include "model/WellRecords.h"

#include "gorsk/Exception.h"

#include <cmath>

namespace morvellattice {

namespace {
constexpr double kDegToRad = units::degreesToRadians;

// v turned by theta about the unit axis a, right-hand rule (Rodrigues).
DVect3 turnAbout(const DVect3& v, const DVect3& a, double theta) {
    const double c = std::cos(theta), s = std::sin(theta);
    return v * c + a.cross(v) * s + a * (a.dot(v) * (1.0 - c));
}
} // namespace

QVector<PerfTunnelGeo> PerfTunnelDesign::calculatePerforatedTunnels(const Segment* segment, bool feet) const {
    QVector<PerfTunnelGeo> tunnels;
    if (!segment) return tunnels;

    const double lengthFactor = feet ? units::metresPerFoot : 1.0;
    const DVect3 start = segment->start * lengthFactor;
    const DVect3 end = segment->end * lengthFactor;
    const double tunnelLength = segment->tunnelLength * lengthFactor;
    const double tunnelRadius = segment->tunnelRadius * lengthFactor;
    const double tunnelRadiusAtTip = segment->tunnelRadiusAtTip * lengthFactor;
    const double zedDistance = segment->zedEredDistance * lengthFactor;
    const double zedRadius = segment->zedEredInclinedRadius * lengthFactor;
    // A count per length converts the opposite way to a length: 1 per foot becomes about 3.28 per
    // metre.
    const double perLength = segment->tunnelsPerLength * (feet ? units::feetPerMetre : 1.0);
    const int perPlane = segment->tunnelsPerPlane;

    // u points from the segment's end back to its start, a along the segment.
    const double length = (start - end).mag();
    // A zero-length segment gets a zero axis instead of a division by zero; the spacing test below
    // then returns the empty list.
    const DVect3 u = length > 0.0 ? (start - end) / length : DVect3(0, 0, 0);
    const DVect3 a = -u;
    const DVect3 v = Util::findPerp(u) * tunnelLength;

    if (!(perLength > 0.0) || perPlane <= 0) return tunnels;
    const double spacing = 1.0 / perLength;
    // An infinite density gives spacing 0 and stops here, as does a segment too short to hold the
    // first station at half a spacing.
    if (!(spacing > 0.0) || spacing / 2.0 >= length) return tunnels;

    const bool zedEred = segment->zedEredActive;
    const double perStation = static_cast<double>(perPlane) * (zedEred ? 3.0 : 1.0);
    const double estimate = (length / spacing + 1.0) * perStation;
    // Written negated so that a NaN estimate also throws. The limit keeps the cast to int below in
    // range. The estimate is an upper bound: 1 m at 4 per metre allows 5 stations, while 4 are
    // made (0.125, 0.375, 0.625, 0.875).
    if (!(estimate <= maxTunnels))
        throw Exception("A perforated segment of %1 m with %2 tunnels per metre and %3 per plane gives more than "
                        "%4 tunnels",
                        length, perLength, perPlane, maxTunnels);
    tunnels.reserve(static_cast<int>(estimate));

    const double zedAngle = segment->zedEredAngle * kDegToRad;
    const double zedTipDistance = std::fabs(zedDistance) * std::sin(zedAngle) / std::cos(zedAngle);

    for (long k = 0;; ++k) {
        // Computed from k rather than summed, so rounding does not build up along the segment.
        const double t = (static_cast<double>(k) + 0.5) * spacing;
        if (!(t < length)) break;
        const DVect3 c = start + a * t;
        const double stationDeg =
            90.0 - segment->tunnelInitialOrientation + static_cast<double>(k) * segment->tunnelPhasing;
        for (int i = 1; i <= perPlane; ++i) {
            // With orientation 0, phasing 60 and 3 per plane, station k = 2 starts at 90 + 120 =
            // 210 degrees and its second tunnel lies at 330.
            const double theta = (stationDeg + (i - 1) * 360.0 / perPlane) * kDegToRad;
            const DVect3 tip = c + turnAbout(v, a, theta);
            tunnels.append(PerfTunnelGeo(c, tip, i == 1 ? PerfTunnelGeo::FirstInPlane : PerfTunnelGeo::OtherInPlane,
                                         tunnelRadius, tunnelRadiusAtTip));
            if (!zedEred) continue;

            // Inclined tunnels rooted d along the axis on both sides, meeting
            // on the central tunnel.
            const int central = tunnels.size() - 1;
            const DVect3 along = (tip - c).unit();
            const DVect3 commonTip = c + along * zedTipDistance;
            const PerfTunnelGeo::TunnelType inclined = PerfTunnelGeo::Inclined;
            tunnels.append(PerfTunnelGeo(c + u * zedDistance, commonTip, inclined, zedRadius, zedRadius));
            tunnels.append(PerfTunnelGeo(c - u * zedDistance, commonTip, inclined, zedRadius, zedRadius));
            if (!segment->zedEredRemoveMaterial) continue;

            const DVect3 m = (tip - c).cross(u).unit();
            // The references are taken after both appends, because an append may move the
            // elements.
            const PerfTunnelGeo centralTunnel = tunnels[central];
            PerfTunnelGeo& rear = tunnels[central + 1];
            rear.zedEredExc().buildFaces(&rear, &centralTunnel, m, 1.0);
            PerfTunnelGeo& forward = tunnels[central + 2];
            forward.zedEredExc().buildFaces(&forward, &centralTunnel, m, -1.0);
        }
    }
    return tunnels;
}

} // namespace morvellattice
