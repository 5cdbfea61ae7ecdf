#pragma once
// The walk of a grid contour over a zone grid: every zone whose value lies
// within the limits is handed on as its eight corners, its six faces, its
// section on the cut plane, or both, with the zone's cell index.
//
// Value: lower <= v <= upper draws the zone (a value equal to a limit
// included); a NaN value is never drawn.
// Cell index: IGrid::locateZone of the box centre, in metres.
// Corners: corner k takes the upper y bound for bit 0 of k, the upper x
// bound for bit 1 and the upper z bound for bit 2; in field units every
// coordinate is in feet (metres x 3.280839895013123).
// Faces, as corner numbers: (0,1,5,4), (2,6,7,3), (1,3,7,5), (0,4,6,2),
// (0,2,3,1), (4,5,7,6).
//
// The walk asks IGlobal::isModelReady before it reads and again before
// every zone, and stops at the first false, keeping what it handed on. It
// drops the zones' cached data first (IGrid::resetZoneData), which each
// zone rebuilds on its next query.

#include "cassel/CPPlane.h"

#include "gorsk/Vector.h"

#include <array>
#include <cstdint>
#include <functional>

namespace morvel3d {
class CutPlaneObject;
}

namespace morvellattice {
class IGlobal;
class IGrid;
class ILattice;
class IZone;
} // namespace morvellattice

class GridContourWalk {
public:
    using Corners = std::array<morvel3d::CPVertex, 8>;
    static const int faceCorners[6][4];

    // What the cut plane lets the contour draw: with an active plane,
    // sections on its on-plane flag and whole cells on either side flag;
    // without one, whole cells only.
    struct Drawing {
        bool cells = true;
        bool sections = false;
        const morvel3d::CutPlaneObject* plane = nullptr; // set when sections are drawn
    };
    static Drawing drawing(const morvel3d::CutPlaneObject* activePlane, bool onPlane, bool front, bool back);

    // Receives what the walk draws, in walk order.
    class Sink {
    public:
        virtual ~Sink() = default;
        // One face of a whole cell: four corners of one value.
        virtual void addFace(const std::array<DVect3, 4>& corners, double value, int64_t cell) = 0;
        // One section polygon of a cell on the plane.
        virtual void addSection(const morvel3d::CPFace& polygon, double value, int64_t cell) = 0;
    };

    using Value = std::function<double(const morvellattice::ILattice*, const morvellattice::IZone*)>;

    static bool accepts(double value, double lower, double upper) { return value >= lower && value <= upper; }
    static Corners corners(const DCube& box, double scale, double value);
    // The section polygons of a cell on the plane; nothing when the plane
    // does not cross it.
    static void section(const morvel3d::CutPlaneObject& plane, const Corners& corners, morvel3d::CPFaceArray* out);

    // Walks the main lattice's grid, or the sub-lattice's with subLattice.
    // Nothing without a model that is ready, without the chosen lattice or
    // with an empty grid.
    static void run(morvellattice::IGlobal* global, bool subLattice, bool fieldUnits, double lower, double upper,
                    const Drawing& drawing, const Value& value, Sink& sink);
};
