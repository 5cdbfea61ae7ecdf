#pragma once
// Numbered, prioritised regions of the model space, held in a
// RegionContainer's list. A region answers the number of a point it
// contains, or -1; where regions overlap the container picks the one of
// highest priority.

#include "gorsk/Vector.h"

#include <cstdint>

namespace morvellattice {

class Archive;

class Region_base {
public:
    enum Type : int32_t { Rectangular = 0, Joint = 1 };

    virtual ~Region_base() = default;
    // The region's number for p, or -1 when p is not in the region.
    virtual int32_t regionAt(const DVect3& p) const;
    // Stores or restores the body (everything after the type).
    virtual void archive(Archive& ar) = 0;

    int32_t type = Rectangular;
    int32_t priority = 0;        // the higher wins where regions overlap
    Region_base* next = nullptr; // next region of the container's list

protected:
    explicit Region_base(int32_t kind) : type(kind) {}
};

// A closed box: corner plus unit edge directions and edge lengths; points on
// its faces belong to it. An id of -1 (the default) reports no point.
class rectRegion final : public Region_base {
public:
    rectRegion() : Region_base(Rectangular) {}
    // The axes must be unit vectors (not normalised here).
    rectRegion(int32_t id, int32_t priority, const DVect3& corner, const DVect3& axisU, const DVect3& axisV,
               const DVect3& axisW, double lengthU, double lengthV, double lengthW);

    int32_t regionAt(const DVect3& p) const override;
    // priority, id (int32); corner, axisU, axisV, axisW (3 doubles each);
    // lengthU, lengthV, lengthW (double).
    void archive(Archive& ar) override;

    int32_t id = -1;
    DVect3 corner;
    DVect3 axisU, axisV, axisW;
    double lengthU = 0.0, lengthV = 0.0, lengthW = 0.0;
};

// A joint region reports no point.
class jointRegion final : public Region_base {
public:
    jointRegion() : Region_base(Joint) {}
    // priority (int32).
    void archive(Archive& ar) override;
};

} // namespace morvellattice
