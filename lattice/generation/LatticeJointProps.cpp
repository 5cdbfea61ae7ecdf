// The joint-property record of one joint.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "generation/JointCutting.h"
#include "generation/JointSets.h"
#include "model/JointSet.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <cmath>

namespace morvellattice {

namespace {
using units::degreesToRadians;
} // namespace

// Fills the record shared by the springs that one joint cuts: plane normal, strengths, stiffnesses
// and the indices that lead back to the set. Values are stored as given, so the caller passes
// strengths and a set already converted to SI; only the dilation angle is changed, from degrees to
// its tangent.
JointProp* JointCutting::createJointProp(const JointCuttingTarget& target, const DVect3& normal, double friction,
                                         double tensileStrength, double cohesion, int32_t jointNumber, int32_t jointId,
                                         const JointSet& set, const std::string& name, int32_t jointIndex) const {
    JointProp* joint = nullptr;
    const Global* model = target.model;
    if (model && model->subLattice() && model->isSubLatticeActive()) {
        // One record per joint for both lattices, held by the sub-lattice.
        int32_t index = 0;
        joint = sublattice::findOrCreateJointProp(*model->subLattice(), jointNumber, jointIndex, index);
        joint->listIndex_ = index;
    } else {
        joint = new JointProp;
        joint->areaFactor_ = 1.0;
        // Taken before push_back, so it equals the position the record is about to get: with 4
        // records in the list the new one has index 4.
        joint->listIndex_ = int32_t(target.jointProps.size());
        target.jointProps.push_back(joint);
    }

    joint->normal_ = normal;
    joint->friction_ = friction;
    joint->tensileStrength_ = tensileStrength;
    joint->cohesion_ = cohesion;
    joint->jointNumber_ = jointNumber;
    joint->jointId_ = jointId;
    joint->jointIndex_ = jointIndex;
    joint->name_ = name;
    joint->normalStiffness_ = set.normalStiffness;
    joint->shearStiffness_ = set.shearStiffness;
    joint->tanDilation_ = std::tan(set.dilationAngle * degreesToRadians);
    joint->aperture_ = set.zeroDilationSlip;
    return joint;
}

} // namespace morvellattice
