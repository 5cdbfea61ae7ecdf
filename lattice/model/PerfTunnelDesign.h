#pragma once
// Explicit tunnel geometry of a perforated-tunnel segment (Segment type 2).
//
// Stations lie along the segment from its start at t = s/2, 3s/2, ... < L,
// s = 1 / tunnelsPerLength, L the segment length. Station k carries
// tunnelsPerPlane tunnels at the angles
//   theta = 90 - tunnelInitialOrientation + k tunnelPhasing + (i - 1) 360 / n
// degrees (i = 1..n), each the vector tunnelLength h turned by theta about
// the axis a (start -> end, right-hand rule); h is Util::findPerp of the
// axis end -> start. With zedEredActive every central tunnel is followed by
// its rear and forward inclined tunnels, rooted zedEredDistance d towards
// the segment's start and end and meeting at C + |d| tan(zedEredAngle) along
// the central tunnel; with zedEredRemoveMaterial as well, each inclined
// tunnel carries the faces of the rock to remove between it and the central
// tunnel (ZedEredFullExcavation).
//
// Input lengths are in metres, or in feet with feet = true (tunnelsPerLength
// is then per foot); the result is always in metres. A zero-length segment
// or a non-positive (or infinite) tunnelsPerLength or tunnelsPerPlane gives
// an empty list. A design of more than maxTunnels tunnels raises Exception.

#include "model/PerfTunnelGeo.h"

#include <QVector>

namespace morvellattice {

struct Segment;

class PerfTunnelDesign {
public:
    static constexpr double maxTunnels = 1e7;

    // The tunnels of one segment, station by station from the segment's
    // start; within a station by increasing i, each central tunnel followed
    // by its inclined tunnels. The segment's type is not tested; a null
    // segment gives an empty list.
    QVector<PerfTunnelGeo> calculatePerforatedTunnels(const Segment* segment, bool feet) const;
};

} // namespace morvellattice
