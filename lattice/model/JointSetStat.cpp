/*
 * Builds and copies statistical joint sets, whose effective aperture may come from their first
 * single joint. Copy construction and clone both go through operator=, which must list each
 * member.
 */
#include "model/JointSetStat.h"

namespace morvellattice {

JointSetStat::JointSetStat()
    : dipAngle(0.0, 0.0, defaultDistributionName), dipDirection(0.0, 0.0, defaultDistributionName),
      spacing(0.0, 0.0, defaultDistributionName), areaRatio(0.0, 0.0, defaultDistributionName),
      radius(0.0, 0.0, defaultDistributionName) {
    // label belongs to the base class, so it is set here and not in the initializer list.
    label = defaultLabel;
}

JointSetStat::JointSetStat(const JointSetStat& o) : JointSetStat() { *this = o; }

JointSetStat& JointSetStat::operator=(const JointSetStat& o) {
    if (this == &o) return *this;
    JointSet::operator=(o);
    dipAngle = o.dipAngle;
    dipDirection = o.dipDirection;
    spacing = o.spacing;
    areaRatio = o.areaRatio;
    radius = o.radius;
    singleJoints = o.singleJoints;
    translation = o.translation;
    dipRotation = o.dipRotation;
    dipDirectionRotation = o.dipDirectionRotation;
    jointShape = o.jointShape;
    length = o.length;
    width = o.width;
    return *this;
}

JointSetStat::~JointSetStat() = default;

const Distribution& JointSetStat::distribution() const {
    // The call repeats on the single joint, so nested single joints are followed down to the first
    // one that has none.
    return singleJoints.empty() ? aperture : singleJoints.front().distribution();
}

JointSet* JointSetStat::clone() const { return new JointSetStat(*this); }

} // namespace morvellattice
