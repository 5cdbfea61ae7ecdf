#pragma once
// An exclusion region: geometry that answers, for a candidate lattice node
// position, whether a node may stand there and which node state bits a node
// there receives. Kinds: InfiniteRollerExclude (half-space with a fixity
// band), InfinitePlaneExclude (slab), RectExclude (oriented box),
// ArcExclude (cylinder sector), TriangExclude (triangular prism),
// CADExclude (inside closed CAD surfaces; also gives 0x100000000 on a free
// CAD boundary).
//
// The only state bits a region gives:
//   0x10000, 0x20000, 0x40000  velocity fixed in x, y, z (0x70000 all three)
//   0x40000000                 excavated
//   0x8000000000               inside a region that carries its own lattice
//
// Lengths in m, angles in radians unless a set-up operation says degrees.
// A region is created with new, owned by whoever holds it (ExcludeContainer
// or a caller with a temporary region) and destroyed through the virtual
// destructor. testPoint allocates nothing and changes nothing.

#include "gorsk/Vector.h"

#include <cstdint>

namespace morvellattice {

class ModelData;
class Seam;
struct ResolutionSpecification;

class Exclude {
public:
    enum Kind : int32_t { Plane = 0, Roller = 1, Box = 3, Arc = 4, Prism = 5, Cad = 6 };

    static constexpr uint64_t fixedX = 0x10000;
    static constexpr uint64_t fixedY = 0x20000;
    static constexpr uint64_t fixedZ = 0x40000;
    static constexpr uint64_t fixedAll = 0x70000;
    static constexpr uint64_t excavated = 0x40000000;
    static constexpr uint64_t ownLattice = 0x8000000000;

    Exclude() = default;
    Exclude(const Exclude&) = delete;
    Exclude& operator=(const Exclude&) = delete;
    virtual ~Exclude();

    // True when no node may stand at point. Writes into bits the state bits
    // the region gives the point; callers pass bits = 0, and a region that
    // gives none leaves it 0. scale multiplies the roller's band width;
    // useModelBox is read by the roller only. The base gives nothing.
    virtual bool testPoint(const DVect3& point, uint64_t& bits, double scale, bool useModelBox);

    // The region of a seam, owned by the caller; null for a DXF seam, an
    // unknown type or shape, or an infinite plane without a resolution of
    // its own. Sets the seam's excavation state to 2 in every case.
    static Exclude* createFromSeam(const ModelData& model, Seam& seam);
    // The region of a resolution specification (its owner), owned by the
    // caller; null for an unknown type or shape.
    static Exclude* createFromResolution(const ModelData& model, const ResolutionSpecification& specification);

    int32_t kind = 0;      // informational; no test branches on it
    DVect3 boundaryNormal; // written only by the CAD kind
    bool ownResolution = false;
    const void* owner = nullptr; // record the region was built from; compared by identity only
    Exclude* next = nullptr;     // next region of the container's list
};

} // namespace morvellattice
