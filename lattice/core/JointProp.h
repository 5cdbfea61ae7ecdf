#pragma once
// Mechanical properties of one joint in SI units. The lattice owns every
// record in its jointProps; each spring that the joint cuts points to it.

#include "core/IJointProp.h"

#include "gorsk/Vector.h"

#include <cstdint>
#include <string>

namespace morvellattice {

class Archive;
class Spring;

class JointProp final : public IJointProp {
public:
    // joint's areaFactor_ when not negative; for a negative factor and a
    // sub-lattice spring, the spring's linked joint average (stored back);
    // otherwise the negative factor.
    static double valueOrNeighbourAverage(JointProp& joint, Spring& spring);

    // State-file record (core/JointPropArchive.cpp): normal (3 doubles),
    // friction, tensile strength, listIndex_ and jointNumber_ (int32),
    // cohesion, areaFactor_, the two stiffnesses, tanDilation_, aperture_,
    // name_, jointIndex_ (as uint32) and, from state version 21, jointId_.
    // A restore reads every field; the lattice then sets listIndex_.
    void archive(Archive& ar);

    const double& frictionAngle() const override { return friction_; }
    const DVect3& normal() const override { return normal_; }
    double tensileStrength(bool fieldUnits) const override;
    double cohesion(bool fieldUnits) const override;
    const std::string& name() const override { return name_; }
    int32_t jointIndex() const override { return jointIndex_; }
    int32_t jointId() const override { return jointId_; }

    DVect3 normal_;                // unit normal of the joint plane
    double friction_ = 0.0;        // tan(friction angle) or the strength class's coefficient
    double tensileStrength_ = 0.0; // Pa
    double cohesion_ = 0.0;        // Pa
    int32_t listIndex_ = 0;        // position in the lattice's jointProps
    int32_t jointNumber_ = 0;      // "JNum"
    int32_t jointId_ = 0;
    double areaFactor_ = 1.0;      // factor of the joint area in joint-plane averages; negative: to be computed
    double normalStiffness_ = 0.0; // Pa/m
    double shearStiffness_ = 0.0;  // Pa/m
    double tanDilation_ = 0.0;
    double aperture_ = 0.0;  // m
    std::string name_;       // joint-set name
    int32_t jointIndex_ = 0; // "JID"
};

} // namespace morvellattice
