#pragma once
// Read interface of the mechanical properties of one joint (one fracture of
// a joint set, one seam facet). Slot order is a contract with the readers.

#include "gorsk/Vector.h"

#include <cstdint>
#include <string>

namespace morvellattice {

class IJointProp {
public:
    // The friction value (tangent of the friction angle, or the strength
    // class's coefficient), despite the name.
    virtual const double& frictionAngle() const = 0;
    virtual const DVect3& normal() const = 0;
    // MPa, or psi with fieldUnits.
    virtual double tensileStrength(bool fieldUnits) const = 0;
    virtual double cohesion(bool fieldUnits) const = 0;
    virtual const std::string& name() const = 0;
    virtual int32_t jointIndex() const = 0;
    virtual int32_t jointId() const = 0;

protected:
    ~IJointProp() = default;
};

} // namespace morvellattice
