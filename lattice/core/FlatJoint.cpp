#include "core/FlatJoint.h"

#include "core/OutputUnits.h"

namespace morvellattice {

DVect3 FJcontact::force(bool imperial) const { return imperial ? force_ * outunits::poundForcePerNewton : force_; }

FlatJoint::~FlatJoint() { delete[] contacts_; }

void FlatJoint::createContacts(int32_t count) {
    delete[] contacts_;
    contacts_ = count > 0 ? new FJcontact[size_t(count)]() : nullptr;
    contactCount_ = count > 0 ? count : 0;
}

} // namespace morvellattice
