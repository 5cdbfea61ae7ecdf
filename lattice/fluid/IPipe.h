#pragma once
// Read interface of a pipe (a flow channel between two fluid joints). Read
// by virtual slot; the declaration order is a contract.
//
// Values are SI; with the units flag the flow rate is given in bbl/min and
// lengths in inches.

namespace morvellattice {

class ICluster;
class IFJoint;

class IPipe {
public:
    // The two ends; null when missing. The first is the joint whose
    // creation made the pipe.
    virtual const IFJoint* getFJoint1() const = 0; // slot 0
    virtual const IFJoint* getFJoint2() const = 0;
    // Positive when fluid flows into the first joint.
    virtual double getFlowRate(bool units) const = 0;
    virtual double getLength(bool units) const = 0;
    virtual double getAperture(bool units) const = 0;
    virtual const ICluster* getCluster() const = 0;
    // The cluster whose boundary the pipe crosses; null when none.
    virtual const ICluster* getBoundaryCluster() const = 0;
    virtual double getFlowCorrection() const = 0;
    // A plugged pipe, or one whose two ends both sit on impermeable joints.
    virtual bool isImpermeable() const = 0;
    // Both ends open.
    virtual bool isOpen() const = 0; // slot 9

protected:
    ~IPipe() = default;
};

} // namespace morvellattice
