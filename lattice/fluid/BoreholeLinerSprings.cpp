// Liner and cement zones around a cased segment: the springs inside the
// borehole wall and those crossing it, the springs crossing the
// liner/cement interface, and the liner and cement nodes.

#include "assembly/Global.h"
#include "cells/SpringCandidates.h"
#include "core/Borehole.h"
#include "core/Spring.h"
#include "geometry/Util.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace morvellattice {

namespace {

// Util::checkInsideCylinder answers: 0 outside, 1 inside, 2 on an end plane.
constexpr int inside = 1;
constexpr int outside = 0;

bool crosses(int a, int b) { return (a == inside && b == outside) || (a == outside && b == inside); }

} // namespace

void Borehole::markLinerSprings(const SpringBucket* cells, NodeArray& nodes, const Global& global,
                                const Segment& segment, double radius, const ModelData& model, bool usesGlobal,
                                int32_t segmentIndex) {
    const double tL = segment.linerThickness;
    if (tL == 0.0) return;
    const double tC = segment.linerCementThickness;

    // R = the borehole wall, Rlc = the liner/cement interface, Rin = the
    // liner's inner face; the zones need 0 <= Rin < Rlc <= R.
    const double R = radius;
    const double Rlc = R - tC;
    // Rounding of a liner that fills the bore exactly gives Rin = 0.
    if (!(tL > 0.0) || !(tC >= 0.0) || !std::isfinite(tL) || !std::isfinite(tC) || !(tL + tC <= R * (1.0 + 1e-12))) {
        const QString well = wellIndex_ >= 0 && size_t(wellIndex_) < model.boreholes.size()
                                 ? model.boreholes[size_t(wellIndex_)].name
                                 : QString::number(id_);
        throw Exception("Unable to build the liner of well %1, segment %2: liner thickness %3 m and cement "
                        "thickness %4 m must not be negative and together must not exceed the well radius %5 m",
                        well, segmentIndex + 1, tL, tC, R);
    }
    const double Rin = std::max(0.0, R - (tL + tC));

    DVect3 start = segment.start;
    DVect3 end = segment.end;
    global.fromModelCoordinates(start, &model, usesGlobal);
    global.fromModelCoordinates(end, &model, usesGlobal);

    LinerRecord record;
    record.installInterface = segment.linerInstallInterface;
    record.interfaceAperture = segment.linerInterfaceAperture;

    if (cells) {
        std::unordered_set<int> candidates;
        springCellsNearSegment(*cells, candidates, R, start, end);
        for (SpringML* spring : springsInCells(*cells, candidates)) {
            const auto ends = springEnds(nodes, *spring);
            Node* const n[2] = {ends.first, ends.second};
            int wall[2], casing[2];
            for (int e = 0; e < 2; ++e)
                wall[e] = Util::checkInsideCylinder(n[e]->pos(), start, end, R, 0.0);
            if (wall[0] == outside && wall[1] == outside) continue;
            // A spring of the open bore carries no liner.
            if (Util::checkInsideCylinder(n[0]->pos(), start, end, Rin, 0.0) == inside &&
                Util::checkInsideCylinder(n[1]->pos(), start, end, Rin, 0.0) == inside)
                continue;
            for (int e = 0; e < 2; ++e)
                casing[e] = Util::checkInsideCylinder(n[e]->pos(), start, end, Rlc, 0.0);

            if (wall[0] == inside && wall[1] == inside) {
                spring->addFlags(Spring::LINER_SPRING);
                record.innerSprings.append(spring);
            } else if (crosses(wall[0], wall[1])) {
                spring->addFlags(Spring::BOUNDARY_LINER);
                record.intersectingSprings.append(spring);
            }
            if (crosses(casing[0], casing[1])) spring->addFlags(Spring::LINER_INTERFACE);
            for (int e = 0; e < 2; ++e) {
                if (casing[e] == inside)
                    n[e]->state() |= Node::bit(Node::LinerNode);
                else if (wall[e] == inside)
                    n[e]->state() |= Node::bit(Node::CementNode);
            }
        }
    }
    linerRecords_.append(record);
}

} // namespace morvellattice
