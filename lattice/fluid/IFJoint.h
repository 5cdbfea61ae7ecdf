#pragma once
// Read interface of a fluid joint (one fluid-filled volume on a lattice
// spring). The interface program and the kernel library call these
// operations by virtual slot, so the declaration order is a contract: do
// not reorder or insert.
//
// Values are SI (m, Pa, m3, m3/s, degrees C). An accessor with a units flag
// converts on the way out when it is set: ft, psi, ft3, bbl/min, in,
// degrees F. Results described as references are modifiable references to
// the joint's own member.

#include "gorsk/Vector.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace morvel {
class IThing;
}

namespace morvellattice {

class ICluster;
class IPipe;
class ISpring;

class IFJoint {
public:
    virtual const morvel::IThing* getIThing() const = 0; // slot 0
    virtual morvel::IThing* getIThing() = 0;
    virtual DVect3 getPosition(bool units) const = 0;
    virtual double getPressure(bool units) const = 0;
    virtual double getVolume(bool units) const = 0;
    // The bulk factor stored on the joint's spring; 0 without a spring.
    virtual double springValue() const = 0;
    virtual double getAverageLength() const = 0; // m, never converted
    virtual double getUnitRate() const = 0;
    // Null when the joint has no spring.
    virtual const ISpring* getSpring() const = 0;
    virtual double getFlowRate(bool units) const = 0;
    virtual bool isPressureFree() const = 0; // slot 10
    virtual double& saturation() = 0;
    virtual double& proppantConcentration() = 0;
    virtual double getTemperature(bool units) const = 0;
    virtual double& temperature() = 0;
    virtual double getInjectionRate(bool units) const = 0;
    virtual int64_t getSeq() const = 0;
    virtual bool isPluggedWithFines() const = 0;
    virtual double getAperture(bool units) const = 0;
    // Conductivity (m3) of the given aperture; with units the aperture is
    // read in inches and the result given in mD ft.
    virtual double getConductivity(bool units, const double& aperture) const = 0;
    virtual double getProppantStress() const = 0; // slot 20, Pa
    virtual void setProppantConcentration(const double& value) = 0;
    virtual void setTemperature(const double& value) = 0;
    virtual void setSaturation(const double& value) = 0;
    virtual void setPressure(const double& value) = 0;
    // The same as setPressure.
    virtual void setInitialPressure(const double& value) = 0;
    virtual void setPressureFree(bool free) = 0;
    virtual void setInjectionRate(const double& value) = 0;
    virtual void setFlowRate(const double& value) = 0;
    virtual void setAperture(const double& value) = 0;
    virtual void setVolume(const double& value) = 0; // slot 30
    // Null when the joint belongs to no cluster.
    virtual const ICluster* getCluster() const = 0;
    // "MC", "PEJ", "PEJ open" or "PEJ slipped" from the spring's state.
    virtual QString getStateText() const = 0;
    // Aperture after the model's aperture cap (m).
    virtual double getEffectiveAperture() const = 0;
    virtual const IFJoint* getUpstreamFJoint() const = 0;
    // True once the spring no longer answers its intact test.
    virtual bool isOpen() const = 0;
    virtual double& leakoffStartTime() = 0; // s; -1 until leak-off starts
    virtual double getLeakoffVolume(bool units) const = 0;
    virtual void setAuxValue(double value) = 0;
    virtual double getAuxValue() const = 0;
    virtual double& fluidFraction() = 0; // slot 40
    virtual void setFluidFraction(const double& value) = 0;
    // The sequence number of each pipe (truncated to 32 bits), in pipe order.
    virtual std::vector<int32_t> getNeighbourIds() const = 0;
    // The decimal sequence number of each neighbour joint, each once.
    virtual QStringList getNeighbourNames() const = 0;
    // Bit 17 (impermeable joint) of the spring's flag word.
    virtual bool isSpringFlagged() const = 0;
    virtual uint32_t getStateFlags() const = 0; // slot 45
    // The leak-off start time (s), -1 until Carter leak-off starts; read
    // without touching the joint (leakoffStartTime() may create its record).
    virtual double getLeakoffStartTime() const = 0;
    // The joint's pipes in pipe order (the order of getNeighbourIds);
    // getPipeAt takes 0 <= index < getNumberPipes() and raises
    // std::out_of_range otherwise.
    virtual int getNumberPipes() const = 0;
    virtual const IPipe* getPipeAt(int index) const = 0;
    // The cluster that claimed the joint's spring; null without a spring or
    // when no cluster claimed it.
    virtual const ICluster* getSpringCluster() const = 0;

protected:
    ~IFJoint() = default;
};

} // namespace morvellattice
