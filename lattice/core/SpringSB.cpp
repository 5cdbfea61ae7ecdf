/*
 * Answers type queries, a text summary and the fluid question for a sub-lattice spring out of its
 * link lists, changing nothing.
 */
#include "core/SpringSB.h"

#include "core/Node.h"
#include "core/SpringML.h"

namespace morvellattice {

SpringSB::~SpringSB() = default;

// Casting before the conversion to void* adjusts the address to the base asked for; the caller
// must cast back to exactly that type.
const void* SpringSB::convertToType(uint32_t type) const {
    if (type == SpringData::typeCode) return static_cast<const SpringData*>(this);
    if (type == typeCode) return this;
    if (type == interfaceTypeCode) return static_cast<const ISpring*>(this);
    return Thing::convertToType(type);
}

QString SpringSB::description() const {
    return QStringLiteral("%1, %2, %3")
        .arg(nearestSprings_.size())
        .arg(crossingSprings_.size())
        .arg(marker_ ? QStringLiteral("yes") : QStringLiteral("no"));
}

bool SpringSB::hasFluidElement() const {
    for (const NearestLink& link : nearestSprings_)
        if (link.spring->getFluidElement()) return true;
    return false;
}

} // namespace morvellattice
