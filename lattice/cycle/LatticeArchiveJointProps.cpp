// Item 20 of the lattice section: the joint-property records.

#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/JointProp.h"
#include "core/StateVersion.h"
#include "cycle/LatticeSectionChecks.h"

namespace morvellattice {

using namespace latticesection;

void Lattice::archiveJointProps(Archive& ar) {
    if (ar.isStore()) {
        int32_t count = storedCount(size_t(stores_.jointProps.size()), "joint property");
        ar.archiveInt32(count);
        for (JointProp* joint : stores_.jointProps)
            joint->archive(ar);
        return;
    }
    const int32_t count = restoredCount(ar, int32_t(0), minJointPropBytes(StateVersion::inForce()), "joint property");
    for (JointProp* joint : stores_.jointProps)
        delete joint;
    stores_.jointProps.clear();
    for (int32_t i = 0; i < count; ++i) {
        JointProp* joint = new JointProp;
        try {
            joint->archive(ar);
        } catch (...) {
            delete joint;
            throw;
        }
        // The record's list index is not carried over: a restored property
        // is numbered by its place, as a newly created one is.
        joint->listIndex_ = int32_t(stores_.jointProps.size());
        stores_.jointProps.push_back(joint);
    }
}

} // namespace morvellattice
