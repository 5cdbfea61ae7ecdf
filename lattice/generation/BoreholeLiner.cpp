// Liner record of a lined cluster segment: the springs inside the casing
// and cement and those crossing the hole wall, with the node zones of
// casing and cement ring.

#include "core/Borehole.h"
#include "core/Global.h"
#include "core/Lattice.h"
#include "generation/SpringCandidates.h"
#include "geometry/Util.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

namespace morvellattice {

namespace {
constexpr uint32_t linerSpring = 0x8000;      // flag bit 15: both ends inside the hole wall
constexpr uint32_t linerWallSpring = 0x10000; // bit 16: crosses the hole wall
constexpr uint32_t linerInterface = 0x40000;  // bit 18: crosses the casing's outer wall
constexpr uint64_t casingZone = Node::bit(40);
constexpr uint64_t cementRing = Node::bit(43);
} // namespace

void Borehole::addLinerSegment(Lattice& lattice, const Global& global, double radius, const Segment& segment,
                               const ModelData& model, bool usesGlobal) {
    const bool field = model.useFieldUnits;
    const double inch = field ? 0.0254 : 1.0;
    const double linerThickness = segment.linerThickness * inch;
    if (!(linerThickness > 0.0)) return;
    const double cementThickness = segment.linerCementThickness * inch;

    const double length = field ? units::metresPerFoot : 1.0;
    DVect3 start = segment.start * length;
    DVect3 end = segment.end * length;
    global.fromModelCoordinates(start, &model, usesGlobal);
    global.fromModelCoordinates(end, &model, usesGlobal);

    const double outerWall = radius - cementThickness;
    const double innerWall = radius - linerThickness - cementThickness;
    // Within r of the axis between the segment's end planes (planes included).
    auto within = [&](const DVect3& p, double r) {
        return r > 0.0 && Util::checkInsideCylinder(p, start, end, r, 0.0) != 0;
    };

    Group liner;
    liner.flag = segment.linerInstallInterface ? 1 : 0;
    liner.value = segment.linerInterfaceAperture * length;
    std::unordered_set<int> cells;
    lattice.springCellsNearSegment(cells, radius, start, end);
    if (const SpringBucket* bucket = lattice.springCells_.get()) {
        for (SpringML* spring : springsInCells(*bucket, cells)) {
            const auto ends = springEnds(lattice.nodes_, *spring);
            Node* n[2] = {ends.first, ends.second};
            const bool inHole[2] = {within(n[0]->pos(), radius), within(n[1]->pos(), radius)};
            if (!inHole[0] && !inHole[1]) continue;
            if (within(n[0]->pos(), innerWall) && within(n[1]->pos(), innerWall)) continue;

            const bool inCasing[2] = {within(n[0]->pos(), outerWall), within(n[1]->pos(), outerWall)};
            if (inHole[0] && inHole[1]) {
                spring->flags_ |= linerSpring;
                liner.first.push_back(spring);
            } else {
                spring->flags_ |= linerWallSpring;
                liner.second.push_back(spring);
            }
            if (inCasing[0] != inCasing[1]) spring->flags_ |= linerInterface;
            for (int e = 0; e < 2; ++e) {
                if (inCasing[e])
                    n[e]->state() |= casingZone;
                else if (inHole[e])
                    n[e]->state() |= cementRing;
            }
        }
    }
    groups_.push_back(liner);
}

} // namespace morvellattice
