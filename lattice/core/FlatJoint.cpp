/*
 * Converts a contact's stored force into the requested units and manages the element array;
 * replacing that array invalidates pointers handed out earlier by element().
 */
#include "core/FlatJoint.h"

#include "model/UnitFactors.h"

namespace morvellattice {

DVect3 FJcontact::force(bool imperial) const { return units::shown(force_, imperial, units::poundForcePerNewton); }

FlatJoint::~FlatJoint() { delete[] contacts_; }

void FlatJoint::createContacts(int32_t count) {
    delete[] contacts_;
    contacts_ = count > 0 ? new FJcontact[size_t(count)]() : nullptr;
    contactCount_ = count > 0 ? count : 0;
}

} // namespace morvellattice
