#pragma once
// Read interface of the fluid network: its fluid joints, pipes and joint
// groups. Readers call these operations by virtual slot; the order is fixed.

#include <QString>
#include <cstdint>

namespace morvellattice {

class IFJoint;
class IPipe;
class IFJGroup;

class IFJointContainer {
public:
    // Joint at index; an index not below the count raises std::out_of_range.
    virtual const IFJoint* getFJoint(uint64_t index) const = 0;
    virtual uint64_t getNumberFJoints() const = 0;
    // Pipe at index; out of range as getFJoint.
    virtual const IPipe* getPipe(uint64_t index) const = 0;
    virtual uint64_t getNumberPipes() const = 0;
    virtual const double& maxFlowRate() const = 0;
    // Gives every open joint of this process the saturation.
    virtual void setSaturationAll(const double& saturation) = 0;
    // The most recently formed joint group, null when there is none.
    virtual const IFJGroup* getGroups() const = 0;
    // Gives every fluid joint the rock temperature; returns the report.
    virtual QString applyRockTemperature() = 0;

protected:
    ~IFJointContainer() = default;
};

} // namespace morvellattice
