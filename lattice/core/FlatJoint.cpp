#include "core/FlatJoint.h"

#include "core/NotAvailable.h"
#include "core/OutputUnits.h"

namespace morvellattice {

DVect3 FJcontact::force(bool imperial) const {
    return imperial ? force_ * outunits::poundForcePerNewton : force_;
}

FlatJoint::~FlatJoint() { delete[] contacts_; }

void FlatJoint::createContacts(int32_t count) {
    delete[] contacts_;
    contacts_ = count > 0 ? new FJcontact[size_t(count)]() : nullptr;
    contactCount_ = count > 0 ? count : 0;
}

QByteArray FJcontact::pack() const { notAvailable("FJcontact::pack"); }

void FJcontact::unpack(QDataStream&, QByteArray&) { notAvailable("FJcontact::unpack"); }

QByteArray FlatJoint::pack(bool) const { notAvailable("FlatJoint::pack"); }

void FlatJoint::unpack(QDataStream&, QByteArray&, QByteArray&) { notAvailable("FlatJoint::unpack"); }

} // namespace morvellattice
