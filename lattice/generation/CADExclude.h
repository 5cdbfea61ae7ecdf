#pragma once
// The model as the inside of closed triangulated surfaces drawn on the
// boundary layers of a DXF drawing. Each triangle belongs to the boundary
// class of its layer, and a point inside the surfaces that lies close to a
// triangle receives that class's node state bits:
//
//   class  layer kind        bits
//   0      Free      (0)     0x100000000  on a free CAD boundary
//   1      Fixed     (1)     0x70000
//   2      RollerX   (2)     0x10000
//   3      RollerY   (3)     0x20000
//   4      RollerZ   (10)    0x40000
//
// Layers of the other kinds (Seam .. None) add nothing. Inside means an odd
// number of distinct crossings of the ray along +x (the +y ray must agree,
// else the +z ray decides); the closed bounding box of all triangles is the
// quick reject. With no triangles every point is outside.
//
// testPoint writes boundaryNormal, so one region must not be tested from
// several threads at once. Lengths in m.

#include "generation/Exclude.h"
#include "geometry/SurfaceSet.h"

#include <QList>
#include <cstdint>

namespace morvellattice {

class CADData;
class DXFData;

class CADExclude : public Exclude {
public:
    enum BoundaryClass : int32_t {
        FreeClass = 0,
        FixedClass = 1,
        RollerXClass = 2,
        RollerYClass = 3,
        RollerZClass = 4
    };
    static constexpr uint64_t freeBoundary = 0x100000000;

    // Empty sets, inverted box; resolution is the lattice resolution (m),
    // the unit of the near-triangle distance.
    explicit CADExclude(double resolution);

    // The bits of a boundary class; 0 outside 0 .. 4.
    static uint64_t classBits(int32_t boundaryClass);

    // Replaces the content by the triangles of every layer of cad whose
    // kind is a boundary class, taken from the drawing's layer of the same
    // name (ignoring case); an unknown name or a null drawing adds nothing.
    // Layers of one class share one set. Throws Exception
    // "Invalid CAD layer boundary type\n" for a kind outside 0 .. 12.
    void build(const CADData& cad, const DXFData* drawing);

    // True when point lies inside the closed surfaces. boundaryClass is the
    // class of the last triangle in facets order (so roller z wins over
    // fixed) whose plane lies closer than scale x resolution and onto which
    // the point projects strictly inside; facetNormal is that triangle's
    // unit normal. No such triangle, or a point outside box: boundaryClass
    // -1 and facetNormal untouched.
    bool locate(const DVect3& point, int32_t& boundaryClass, DVect3& facetNormal, double scale) const;
    // Crossing parity of the ray from point along +z alone.
    bool zRayInside(const DVect3& point) const;

    // Excluded when not inside. Inside and near a triangle: ORs the class's
    // bits into bits and stores the triangle's normal in boundaryNormal.
    // useModelBox is ignored.
    bool testPoint(const DVect3& point, uint64_t& bits, double scale, bool useModelBox) override;

    SurfaceSet fixedSet, rollerXSet, rollerYSet, rollerZSet, freeSet;
    int32_t fixedCount = 0, freeCount = 0, rollerXCount = 0, rollerYCount = 0, rollerZCount = 0;
    double box[6]; // min x, max x, min y, max y, min z, max z of all triangles
    // Every triangle, by class: free, fixed, roller x, roller y, roller z.
    QList<StlFacet> facets;
    double resolution;

private:
    int32_t classOf(int index) const;
};

} // namespace morvellattice
