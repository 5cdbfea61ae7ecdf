/*
 * Draws the borehole segments as pipes and their clusters as spheres or cylinders. Both passes
 * walk boreholes and segments in stored order, skip what is switched off in the element list, and
 * map points into the sketch's frame when the borehole uses global coordinates. The shape
 * primitives then receive finished points and radii.
 */
#include "plotitems/sketch/SketchWellPasses.h"

#include "plotitems/sketch/SketchContext.h"

#include "model/ModelData.h"
#include "model/PerfTunnelDesign.h"

#include "gorsk/Exception.h"

namespace {

using morvellattice::Segment;

void drawPerforationTunnels(SketchContext& c, const Segment& segment, bool global) {
    const int e = c.element(QStringLiteral("Perforation Tunnel"));
    // The tunnels are calculated from the segment as stored, so their end points still need the
    // borehole's mapping below.
    const QVector<morvellattice::PerfTunnelGeo> tunnels =
        morvellattice::PerfTunnelDesign().calculatePerforatedTunnels(&segment, false);
    for (const auto& t : tunnels) {
        const DVect3 a = global ? c.frame.point(t.start()) : t.start();
        const DVect3 b = global ? c.frame.point(t.end()) : t.end();
        const bool inclined = t.type() == morvellattice::PerfTunnelGeo::Inclined;
        // An inclined tunnel keeps one radius over its length; the other types run from the tunnel
        // radius to the radius at the tip.
        const double ra = inclined ? segment.zedEredInclinedRadius : segment.tunnelRadius;
        const double rb = inclined ? segment.zedEredInclinedRadius : segment.tunnelRadiusAtTip;
        c.shapes.addCylinder(e, a, b, ra, rb, 20);
    }
}

} // namespace

void SketchWellPasses::drawWells(SketchContext& c) {
    if (c.model.boreholes.empty()) return;
    // Indexed by the segment's type, so the order of the names must follow the type numbers 0 to
    // 2. The range test in the loop protects this index.
    const int elements[3] = {c.element(QStringLiteral("Boreholes")), c.element(QStringLiteral("Open-hole Completion")),
                             c.element(QStringLiteral("Perforation Tunnel"))};
    const bool field = c.model.useFieldUnits;
    for (const auto& b : c.model.boreholes) {
        for (const Segment& s : b.segments) {
            if (s.type < 0 || s.type > 2) continue;
            const int e = elements[s.type];
            if (!c.isOn(e)) continue;
            // The tunnels come in addition to the pipe: a perforated segment still reaches
            // addCylinder below with the borehole's radius.
            if (s.type == Segment::PerforationTunnel) drawPerforationTunnels(c, s, b.usesGlobalCoordinate);
            double top = b.radius, bottom = b.radius;
            if (s.type == Segment::OpenHole) {
                top = s.openHoleTopRadius;
                bottom = s.openHoleBottomRadius;
            }
            // Converts the pipe's radii, whichever source they came from: 6 becomes 0.5.
            if (field) {
                top /= 12;
                bottom /= 12;
            }
            const DVect3 a = b.usesGlobalCoordinate ? c.frame.point(s.start) : s.start;
            const DVect3 z = b.usesGlobalCoordinate ? c.frame.point(s.end) : s.end;
            c.shapes.addCylinder(e, a, z, top, bottom, 20);
        }
    }
}

QString SketchWellPasses::clusterElementName(const SketchContext& c, int borehole, int segment, int cluster) {
    const QString key = QStringLiteral("%1-%2-%3").arg(borehole).arg(segment).arg(cluster);
    return QStringLiteral("%1-%2").arg(QStringLiteral("Stage"), c.model.clusterLabel(key, true));
}

void SketchWellPasses::drawClusters(SketchContext& c) {
    const auto& boreholes = c.model.boreholes;
    for (size_t i = 0; i < boreholes.size(); ++i) {
        const auto& b = boreholes[i];
        const bool global = b.usesGlobalCoordinate;
        for (size_t j = 0; j < b.segments.size(); ++j) {
            const Segment& s = b.segments[j];
            for (size_t k = 0; k < s.clusters.size(); ++k) {
                const auto& cluster = s.clusters[k];
                // Loop indices count from 0 and the key from 1: i = 0, j = 1, k = 2 asks for
                // "1-2-3".
                const int e = c.element(clusterElementName(c, int(i + 1), int(j + 1), int(k + 1)));
                if (!c.isOn(e)) continue;
                const DVect3 origin(cluster.originEast, cluster.originNorth, cluster.originUp);
                const DVect3 centre = global ? c.frame.point(origin) : origin;
                if (cluster.shape == morvellattice::ClusterSpecification::Cylindrical) {
                    const DVect3 a = global ? c.frame.point(s.start) : s.start;
                    const DVect3 z = global ? c.frame.point(s.end) : s.end;
                    // The direction is taken from the mapped ends, so that it fits the mapped
                    // centre. The cylinder extends half its length both ways: a length of 3
                    // reaches 1.5 to either side.
                    const DVect3 u = SketchShapes::unitOrSame(z - a);
                    const double h = cluster.cylinderLength / 2;
                    c.shapes.addCylinder(e, centre + u * h, centre - u * h, cluster.radius, cluster.radius, 24);
                } else if (cluster.shape == morvellattice::ClusterSpecification::Spherical) {
                    c.shapes.addSphere(centre, cluster.radius, e);
                } else {
                    // Reached only for a cluster whose element is switched on, because the test
                    // above skips the others before their shape is read.
                    throw Exception("Invalid cluster shape");
                }
            }
        }
    }
}
