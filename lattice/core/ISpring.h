#pragma once
// Read interface of a spring for plot items and exports. The slot order is a
// contract with the other deliverables: do not reorder.
//
// With the imperial (field-units) flag set a value is converted on the way
// out: N -> lbf x 0.2248089, Pa -> psi x 0.0001450377438972831, m -> ft
// x 3.280839895013123, aperture m -> in x 39.37007874015748, degrees C -> F
// (x 1.8 + 32), m3/s -> bbl/min x 377.38864623. Stiffnesses, break time,
// the thermal value and the variability factors are never converted.
//
// Readers call these only while the model reports itself ready and take no
// lock.

#include "gorsk/Vector.h"

#include <cstdint>
#include <string>

class SymTensor;

namespace morvellattice {

class Spring;
class IJointProp;
class IFJoint;
class IFlatJoint;
class ISpringModel;
class INode;
class ILattice;

class ISpring {
public:
    virtual const Spring* spring() const = 0;
    virtual Spring* spring() = 0;
    virtual DVect3 normalForce(bool imperial) const = 0;
    virtual DVect3 shearForce(bool imperial) const = 0;
    virtual int64_t end1() const = 0;
    virtual int64_t end2() const = 0;
    virtual uint8_t brokenState() const = 0;
    virtual void setBrokenState(uint8_t state) = 0;
    virtual DVect3 location(bool imperial) const = 0;
    virtual bool isInitialCrack() const = 0; // flag 0x2000
    virtual bool hasFlag100000() const = 0;
    virtual bool hasJointProp() const = 0;
    // May be null.
    virtual const IJointProp* jointProp() const = 0;
    virtual double normalStiffness() const = 0;
    virtual double shearStiffness() const = 0;
    virtual bool isExcludedFromSubLattice() const = 0; // flag 0x400000
    virtual bool hasBoreholeLink() const = 0;
    virtual bool hasFluidElement() const = 0;
    // Number of the joint that cuts the spring, 0 without one.
    virtual int32_t jointNumber() const = 0;
    virtual uint32_t breakStamp() const = 0;
    virtual ISpringModel* springModel() const = 0;
    virtual const void* modelState() const = 0;
    virtual void* modelState() = 0;
    virtual const IFJoint* fluidElement() const = 0;
    virtual IFJoint* fluidElement() = 0;
    virtual int64_t id() const = 0;
    virtual double matrixPressure(bool imperial) const = 0;
    virtual void setMatrixPressure(const double& pressure) = 0;
    virtual double relativeMatrixPressure(bool imperial) const = 0;
    // Normal of the joint plane, zero without a joint.
    virtual DVect3 jointNormal() const = 0;
    // The stored direction when it is not zero, else the unit vector from
    // the second end node to the first (zero for coincident nodes).
    virtual DVect3 direction() const = 0;
    virtual int32_t jointId() const = 0;
    virtual double temperature(bool imperial) const = 0;
    virtual double thermalValue() const = 0;
    virtual double aperture(bool imperial) const = 0;
    virtual void setAperture(const double& aperture) = 0;
    virtual double breakTime() const = 0;
    // With keepIfSet and a stamp already recorded (flag 0x200000) nothing
    // changes; otherwise the flag is set and the value stored.
    virtual void setBreakStamp(uint32_t value, bool keepIfSet) = 0;
    virtual double matrixFlowRate(bool imperial) const = 0;
    // May be null.
    virtual const IFlatJoint* flatJoint() const = 0;
    // Never null: empty without a joint.
    virtual const char* jointSetName() const = 0;
    virtual bool isUnbreakable() const = 0; // flag 0x100
    // The borehole flow node a main-lattice spring serves, or for a sub-lattice
    // spring the perforation cluster of a nearby main-lattice node; null when
    // none. Opaque to readers.
    virtual const void* boreholeLink() const = 0;
    // Breaking strengths in N.
    virtual void computeStrength(double& tensileStrength, double& toughnessStrength) const = 0;
    // |u - (u.n) n| with u the relative displacement of the end nodes a and b
    // and n the joint normal (the end-node direction without a joint).
    virtual double shearDisplacement(bool imperial, const INode* a, const INode* b) const = 0;
    virtual uint32_t flagWord() const = 0;
    // A value of the spring's fluid element by kind code (0 without one or
    // for a kind above 7); apertureArgument is used by kind 1.
    virtual double fluidValue(bool imperial, const double& apertureArgument, int kind) const = 0;
    // The perforation cluster linked to the first end node that has one,
    // by its printable key "w-s-c" (Clust::getPrintableIndex), else "None".
    virtual std::string boreholeName(const ILattice* lattice) const = 0;
    // Adds the fracture permeability to sum (may be null); true when the
    // spring has a fluid element.
    virtual bool addPermeability(const ILattice* lattice, SymTensor* sum, const double& apertureArgument,
                                 bool cubicLaw) const = 0;
    virtual void setBreakTime(const double& time) = 0;
    virtual bool isSkippedOrInactive() const = 0; // flag 0x1 or 0x4000
    virtual const double& areaRef() const = 0;
    virtual const DVect3& normalDirection() const = 0;
    virtual void setAuxValue(const double& value) = 0;
    virtual uint32_t subLatticeLinkCount() const = 0;
    virtual double youngsModulusFactor() const = 0;
    virtual double tensileStrengthFactor() const = 0;
    virtual double ucsFactor() const = 0;
    virtual double toughnessFactor() const = 0;
    virtual double jointCrossing() const = 0;
    // p1 + jointCrossing * unit(p1 - p2); the point where the spring line
    // meets its joint plane when p1, p2 are the end-node positions.
    virtual DVect3 pointAlong(const DVect3& p1, const DVect3& p2) const = 0;

protected:
    ~ISpring() = default;
};

} // namespace morvellattice
