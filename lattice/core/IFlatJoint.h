#pragma once
// Read interfaces of a spring's flat-joint contact: a disk across the spring
// axis carrying a fixed number of contact elements. Slot orders are a
// contract with the other deliverables.

#include "gorsk/Vector.h"

#include <cstdint>

namespace morvellattice {

class IFJcontact {
public:
    virtual uint8_t state() const = 0;
    // N, or lbf (x 0.2248089 per component) when imperial.
    virtual DVect3 force(bool imperial) const = 0;

protected:
    ~IFJcontact() = default;
};

class IFlatJoint {
public:
    virtual int32_t elementCount() const = 0;
    // Element i, 0 <= i < elementCount(); not range checked.
    virtual const IFJcontact* element(int32_t i) const = 0;

protected:
    ~IFlatJoint() = default;
};

} // namespace morvellattice
