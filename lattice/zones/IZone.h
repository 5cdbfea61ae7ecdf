#pragma once
// Common read interface of a zone of a zone grid (main lattice and
// sub-lattice): its box and the springs sorted into it. Readers call these
// operations by virtual slot; the order is fixed. Owners delete a zone
// through its concrete class.

#include "gorsk/Vector.h"

#include <vector>

namespace morvellattice {

class ISpring;

class IZone {
public:
    // The zone's box, m.
    virtual DCube extent() const = 0;
    // The springs sorted into the zone (both entries give the same list).
    virtual const std::vector<const ISpring*>& springs() const = 0;
    virtual std::vector<const ISpring*>& springs() = 0;

protected:
    ~IZone() = default;
};

} // namespace morvellattice
