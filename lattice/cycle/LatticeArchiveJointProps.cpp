// Item 20 of the lattice section: the joint-property records.

#include "assembly/ModelBuildStages.h"
#include "core/Archive.h"
#include "core/JointProp.h"
#include "core/StateVersion.h"
#include "cycle/LatticeSectionChecks.h"

#include <QVector>

namespace morvellattice {

namespace latticesection {

void archiveJointProps(QVector<JointProp*>& jointProps, Archive& ar) {
    if (ar.isStore()) {
        int32_t count = storedCount(size_t(jointProps.size()), "joint property");
        ar.archiveInt32(count);
        for (JointProp* joint : jointProps)
            joint->archive(ar);
        return;
    }
    const int32_t count = restoredCount(ar, int32_t(0), minJointPropBytes(StateVersion::inForce()), "joint property");
    for (JointProp* joint : jointProps)
        delete joint;
    jointProps.clear();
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
        joint->listIndex_ = int32_t(jointProps.size());
        jointProps.push_back(joint);
    }
}

} // namespace latticesection

} // namespace morvellattice
