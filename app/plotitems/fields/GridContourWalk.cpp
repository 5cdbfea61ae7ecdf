/*
 * Turns zones into coloured geometry for a sink. run asks the value callback about a zone, tests
 * the answer against the limits, builds the eight corners and then hands on section polygons,
 * whole faces or both, as the Drawing says. corners and faceCorners share one corner numbering and
 * must change together.
 */
#include "GridContourWalk.h"

#include "cassel/CutPlaneObject.h"

#include "core/IGlobal.h"
#include "model/UnitFactors.h"
#include "zones/IGrid.h"
#include "zones/IZone.h"

using morvel3d::CPFace;
using morvel3d::CPFaceArray;
using morvel3d::CPVertex;
using morvel3d::CPVertexArray;
using morvel3d::CutPlaneObject;
using namespace morvellattice;

// Neighbouring numbers differ in one bit, so each face follows its edges and never a diagonal.
// Seen from outside the box, in right-handed axes, all six run clockwise.
const int GridContourWalk::faceCorners[6][4] = {{0, 1, 5, 4}, {2, 6, 7, 3}, {1, 3, 7, 5},
                                                {0, 4, 6, 2}, {0, 2, 3, 1}, {4, 5, 7, 6}};

GridContourWalk::Drawing GridContourWalk::drawing(const CutPlaneObject* activePlane, bool onPlane, bool front,
                                                  bool back) {
    Drawing d;
    // Without an active plane the default Drawing stands: whole cells, no sections. With an active
    // plane and all three flags off, nothing is drawn.
    if (!activePlane) return d;
    d.sections = onPlane;
    d.cells = front || back;
    d.plane = onPlane ? activePlane : nullptr;
    return d;
}

GridContourWalk::Corners GridContourWalk::corners(const DCube& box, double scale, double value) {
    Corners c;
    for (int k = 0; k < 8; ++k) {
        // Corner 5 (binary 101) takes upper y, lower x and upper z.
        const DVect3 p((k & 2) ? box.upper().x() : box.lower().x(), (k & 1) ? box.upper().y() : box.lower().y(),
                       (k & 4) ? box.upper().z() : box.lower().z());
        c[size_t(k)] = CPVertex(p * scale, value);
    }
    return c;
}

void GridContourWalk::section(const CutPlaneObject& plane, const Corners& corners, CPFaceArray* out) {
    CPVertexArray list;
    for (const CPVertex& v : corners)
        list.push_back(v);
    // Cheap way out for the cells the plane misses, before six faces are built for the cut.
    if (!plane.doesVertexListCrossSurface(list)) return;
    CPFaceArray faces;
    for (const auto& f : faceCorners) {
        CPFace face;
        for (int k : f)
            face.addVertex(corners[size_t(k)]);
        faces.push_back(face);
    }
    plane.isSolidOnSurface(faces, out);
}

void GridContourWalk::run(IGlobal* global, bool subLattice, bool fieldUnits, double lower, double upper,
                          const Drawing& drawing, const Value& value, Sink& sink) {
    if (!global || !global->isModelReady()) return;
    const ILattice* lattice = subLattice ? global->getSubLattice() : global->getLattice();
    if (!lattice) return;
    IGrid* grid = subLattice ? global->getSubLatticeZoneGrid() : global->getZoneGrid();
    if (!grid) return;
    grid->resetZoneData();
    const int32_t n = grid->zoneCount();
    const double scale = fieldUnits ? units::feetPerMetre : 1.0;
    for (int32_t i = 0; i < n; ++i) {
        if (!global->isModelReady()) return;
        const IZone* zone = grid->zone(i);
        if (!zone) continue;
        const DCube box = zone->extent();
        // Asked before the limits are applied, so a callback that keeps sums also sees the zones
        // that are not drawn.
        const double v = value(lattice, zone);
        if (!accepts(v, lower, upper)) continue;
        // The lookup uses the unscaled box; only the corners below are converted to the display's
        // unit.
        const int64_t cell = grid->locateZone(box.centre());
        const Corners c = corners(box, scale, v);
        if (drawing.sections && drawing.plane) {
            CPFaceArray polygons;
            section(*drawing.plane, c, &polygons);
            for (const CPFace& p : polygons)
                sink.addSection(p, v, cell);
        }
        if (drawing.cells)
            for (const auto& f : faceCorners)
                sink.addFace({c[size_t(f[0])].position, c[size_t(f[1])].position, c[size_t(f[2])].position,
                              c[size_t(f[3])].position},
                             v, cell);
    }
}
