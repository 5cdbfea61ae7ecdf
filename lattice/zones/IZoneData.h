#pragma once
// Read interface of the computed data of one zone (fracture statistics,
// permeability, matrix pressure, mean stress). Readers call these operations
// by virtual slot; the order is fixed. The zone owns the record and deletes
// it through its concrete class.
//
// Values are those of the last computation (see IZoneExport), held in SI:
// lengths in m and pressures in Pa (meanLength and meanMatrixPressure show
// them in ft and psi when fieldUnits), volumes in m3,
// permeabilitySum in m2 x m3 (divide by the zone volume for m2), the
// principal orientation in radians (dip, dip direction of the first
// principal axis).

#include "gorsk/SymTensor.h"
#include "gorsk/Vector.h"

#include <QString>
#include <cstdint>

namespace morvellattice {

class IZoneData {
public:
    virtual const double& fractureVolume() const = 0;
    virtual const double& fluidVolume() const = 0;
    // The mean length, m; x 3.280839895013123 (ft) when fieldUnits.
    virtual double meanLength(bool fieldUnits) const = 0;
    virtual const double& crackCount() const = 0;
    virtual const int32_t& crackNumber() const = 0;
    virtual const DVect2& principalOrientation() const = 0;
    virtual const double& stressVolume() const = 0;
    virtual const DVect3& principalValues() const = 0;
    virtual const Axes3D& principalAxes() const = 0;
    virtual const SymTensor& permeabilitySum() const = 0;
    // The mean matrix pressure, Pa; x 1.450377438972831e-4 (psi) when fieldUnits.
    virtual double meanMatrixPressure(bool fieldUnits) const = 0;
    virtual const SymTensor& stressTensor() const = 0;
    virtual const DVect3& reserved() const = 0; // always zero
    virtual const double& fluidFraction() const = 0;
    // "YES" when a counted spring carries a joint property, else "NO".
    virtual QString hasJointSprings() const = 0;
    // The joint-set names of the counted springs ("HF" for a spring without
    // joint), sorted and joined with "#".
    virtual QString jointSetNames() const = 0;
    virtual const int32_t& modelStateCountSum() const = 0;

protected:
    ~IZoneData() = default;
};

} // namespace morvellattice
