/*
 * Answers the spring queries from state that the inline accessors read out of the store and the
 * side records. Stored values stay in SI units and are converted only on the way out, so asking
 * for imperial units changes nothing. Joint queries fall back to neutral values on an uncut
 * spring, while direction and shear displacement fall back to the line between the end nodes.
 */
#include "core/SpringData.h"

#include "core/FlatJoint.h"
#include "core/INode.h"
#include "core/JointProp.h"
#include "core/OutputUnits.h"
#include "core/SpringEnds.h"
#include "core/SpringNeighbourhood.h"

#include "gorsk/Exception.h"

namespace morvellattice {

namespace {
DVect3 scaled(const DVect3& v, bool convert, double factor) { return convert ? v * factor : v; }
double scaled(double v, bool convert, double factor) { return convert ? v * factor : v; }
} // namespace

SpringData::~SpringData() {
    // Both pointers are reached through the Spring base, which still exists while this body runs.
    // Deleting a null one does nothing.
    delete getFlatJoint();
    delete neighbourhood();
    lock_.release();
}

void SpringData::dropNeighbourhood() {
    delete neighbourhood();
    // Without this reset the destructor would delete the same object again.
    setNeighbourhood(nullptr);
}

const void* SpringData::convertToType(uint32_t type) const {
    if (type == Spring::typeCode || type == typeCode) return this;
    // The caller gets an untyped pointer, so any address adjustment to the ISpring part has to
    // happen here.
    if (type == interfaceTypeCode) return static_cast<const ISpring*>(this);
    return Thing::convertToType(type);
}

DVect3 SpringData::normalForce(bool imperial) const {
    return scaled(normalForceRef(), imperial, outunits::poundForcePerNewton);
}

DVect3 SpringData::shearForce(bool imperial) const {
    return scaled(shearForceRef(), imperial, outunits::poundForcePerNewton);
}

const IJointProp* SpringData::jointProp() const { return getJointProp(); }

int32_t SpringData::jointNumber() const {
    const JointProp* joint = getJointProp();
    return joint ? joint->jointNumber_ : 0;
}

double SpringData::matrixPressure(bool imperial) const {
    return scaled(matrixPressureRef(), imperial, outunits::psiPerPascal);
}

double SpringData::relativeMatrixPressure(bool imperial) const {
    return scaled(relativeMatrixPressureValue(), imperial, outunits::psiPerPascal);
}

DVect3 SpringData::jointNormal() const {
    const JointProp* joint = getJointProp();
    return joint ? joint->normal_ : DVect3();
}

DVect3 SpringData::direction() const {
    // A stored normal wins; otherwise the lookup needs a running model and throws when an end node
    // is missing.
    if (normalDirection().mag() > 0.0) return normalDirection();
    // From the end nodes in the lattice that holds them; zero for coincident nodes.
    return SpringEnds(*this, "ISpring::direction").u;
}

int32_t SpringData::jointId() const {
    const JointProp* joint = getJointProp();
    return joint ? joint->jointId_ : 0;
}

// A change of temperature scale needs an offset as well as a factor, so scaled() does not fit.
double SpringData::temperature(bool imperial) const { return outunits::shownTemperature(temperatureValue(), imperial); }

double SpringData::aperture(bool imperial) const { return scaled(apertureValue(), imperial, outunits::inchesPerMetre); }

const IFlatJoint* SpringData::flatJoint() const { return getFlatJoint(); }

const char* SpringData::jointSetName() const {
    const JointProp* joint = getJointProp();
    // The pointer refers to the joint's own string, so it must not outlive the joint or a change
    // of its name.
    return joint ? joint->name_.c_str() : "";
}

double SpringData::shearDisplacement(bool imperial, const INode* a, const INode* b) const {
    if (!a || !b) throw Exception("ISpring::shearDisplacement needs both end nodes");
    const JointProp* joint = getJointProp();
    const DVect3 n = joint ? joint->normal_ : (a->position(false) - b->position(false)).unit();
    const DVect3 u = a->displacement(false) - b->displacement(false);
    // Shear part of the relative displacement: |u - (u.n) n|.
    const double shear = (u - n * u.dot(n)).mag();
    return scaled(shear, imperial, outunits::feetPerMetre);
}

DVect3 SpringData::pointAlong(const DVect3& p1, const DVect3& p2) const {
    // The crossing is a distance, not a fraction, because the direction is normalised first.
    return p1 + (p1 - p2).unit() * jointCrossing();
}

} // namespace morvellattice
