#include "core/SpringData.h"

#include "core/FlatJoint.h"
#include "core/INode.h"
#include "core/JointProp.h"
#include "core/OutputUnits.h"
#include "core/SpringEnds.h"
#include "cycle/SpringNeighbourhood.h"

#include "gorsk/Exception.h"

namespace morvellattice {

namespace {
DVect3 scaled(const DVect3& v, bool convert, double factor) { return convert ? v * factor : v; }
double scaled(double v, bool convert, double factor) { return convert ? v * factor : v; }
} // namespace

SpringData::~SpringData() {
    delete flatJoint_;
    delete neighbourhood();
    lock_.release();
}

void SpringData::dropNeighbourhood() {
    delete neighbourhood();
    setNeighbourhood(nullptr);
}

const void* SpringData::convertToType(uint32_t type) const {
    if (type == Spring::typeCode || type == typeCode) return this;
    if (type == interfaceTypeCode) return static_cast<const ISpring*>(this);
    return Thing::convertToType(type);
}

DVect3 SpringData::normalForce(bool imperial) const {
    return scaled(normalForceRef(), imperial, outunits::poundForcePerNewton);
}

DVect3 SpringData::shearForce(bool imperial) const {
    return scaled(shearForceRef(), imperial, outunits::poundForcePerNewton);
}

const IJointProp* SpringData::jointProp() const { return jointProp_; }

int32_t SpringData::jointNumber() const { return jointProp_ ? jointProp_->jointNumber_ : 0; }

double SpringData::matrixPressure(bool imperial) const {
    return scaled(matrixPressureRef(), imperial, outunits::psiPerPascal);
}

double SpringData::relativeMatrixPressure(bool imperial) const {
    return scaled(relativeMatrixPressure_, imperial, outunits::psiPerPascal);
}

DVect3 SpringData::jointNormal() const { return jointProp_ ? jointProp_->normal_ : DVect3(); }

DVect3 SpringData::direction() const {
    if (normalDirection().mag() > 0.0) return normalDirection();
    // From the end nodes in the lattice that holds them; zero for coincident nodes.
    return SpringEnds(*this, "ISpring::direction").u;
}

int32_t SpringData::jointId() const { return jointProp_ ? jointProp_->jointId_ : 0; }

double SpringData::temperature(bool imperial) const { return outunits::shownTemperature(temperature_, imperial); }

double SpringData::aperture(bool imperial) const { return scaled(aperture_, imperial, outunits::inchesPerMetre); }

const IFlatJoint* SpringData::flatJoint() const { return flatJoint_; }

const char* SpringData::jointSetName() const { return jointProp_ ? jointProp_->name_.c_str() : ""; }

double SpringData::shearDisplacement(bool imperial, const INode* a, const INode* b) const {
    if (!a || !b) throw Exception("ISpring::shearDisplacement needs both end nodes");
    const DVect3 n = jointProp_ ? jointProp_->normal_ : (a->position(false) - b->position(false)).unit();
    const DVect3 u = a->displacement(false) - b->displacement(false);
    // Shear part of the relative displacement: |u - (u.n) n|.
    const double shear = (u - n * u.dot(n)).mag();
    return scaled(shear, imperial, outunits::feetPerMetre);
}

DVect3 SpringData::pointAlong(const DVect3& p1, const DVect3& p2) const {
    return p1 + (p1 - p2).unit() * jointCrossing();
}

} // namespace morvellattice
