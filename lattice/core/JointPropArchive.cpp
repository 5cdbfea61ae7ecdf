// State-file record of a joint property.

#include "core/Archive.h"
#include "core/JointProp.h"
#include "core/StateVersion.h"

namespace morvellattice {

// Saves and restores through one sequence of calls, so their order and widths are the record's
// layout.
void JointProp::archive(Archive& ar) {
    ar.archiveVector3(normal_);
    ar.archiveDouble(friction_);
    ar.archiveDouble(tensileStrength_);
    ar.archiveInt32(listIndex_);
    ar.archiveInt32(jointNumber_);
    ar.archiveDouble(cohesion_);
    ar.archiveDouble(areaFactor_);
    ar.archiveDouble(normalStiffness_);
    ar.archiveDouble(shearStiffness_);
    ar.archiveDouble(tanDilation_);
    ar.archiveDouble(aperture_);
    ar.archiveStdString(name_);
    // The local carries the index both ways: -1 is stored as 4294967295 and returns as -1.
    uint32_t index = uint32_t(jointIndex_);
    ar.archiveUInt32(index);
    jointIndex_ = int32_t(index);
    // Restoring a version 20 state reads nothing here and leaves jointId_ unchanged.
    if (StateVersion::inForce() >= 21) ar.archiveInt32(jointId_);
}

} // namespace morvellattice
