#pragma once
// The computed data of one zone; see IZoneData for units and IZoneExport for
// how the zone fills it. Every field starts at zero, the name set empty.

#include "zones/CrackShare.h"
#include "zones/IZoneData.h"

#include "gorsk/SymTensor.h"
#include "gorsk/Vector.h"

#include <QString>
#include <cstdint>
#include <set>

namespace morvellattice {

class ZoneData : public IZoneData {
public:
    ZoneData() = default;
    virtual ~ZoneData() = default;

    // Back to the state of a new record.
    void reset() { *this = ZoneData(); }
    // Adds one counted spring's share to the sums; finishCracks then turns
    // the sums into means and the permeability's principal values.
    void addCrack(const CrackShare& share);
    void finishCracks();

    const double& fractureVolume() const override { return fractureVolume_; }
    const double& fluidVolume() const override { return fluidVolume_; }
    double meanLength(bool fieldUnits) const override;
    const double& crackCount() const override { return crackCount_; }
    const int32_t& crackNumber() const override { return crackNumber_; }
    const DVect2& principalOrientation() const override { return principalOrientation_; }
    const double& stressVolume() const override { return stressVolume_; }
    const DVect3& principalValues() const override { return principalValues_; }
    const Axes3D& principalAxes() const override { return principalAxes_; }
    const SymTensor& permeabilitySum() const override { return permeabilitySum_; }
    double meanMatrixPressure(bool fieldUnits) const override;
    const SymTensor& stressTensor() const override { return stressTensor_; }
    const DVect3& reserved() const override { return reserved_; }
    const double& fluidFraction() const override { return fluidFraction_; }
    QString hasJointSprings() const override;
    QString jointSetNames() const override;
    const int32_t& modelStateCountSum() const override { return modelStateCountSum_; }

    double fractureVolume_ = 0.0; // sum of the springs' fracture areas x fluid value
    double fluidVolume_ = 0.0;
    double meanLength_ = 0.0;   // m
    double crackCount_ = 0.0;   // crackNumber_, written only when not 0
    double stressVolume_ = 0.0; // summed volume shares of the stress accumulation
    DVect3 principalValues_;    // of permeabilitySum_, largest first
    Axes3D principalAxes_;
    int32_t crackNumber_ = 0;
    DVect2 principalOrientation_; // rad: dip, dip direction of the first axis
    SymTensor permeabilitySum_;
    SymTensor stressTensor_;          // Pa
    double meanMatrixPressure_ = 0.0; // Pa
    double fluidFraction_ = 0.0;
    DVect3 reserved_;
    int32_t jointSpringCount_ = 0;
    std::set<QString> jointSetNames_;
    int32_t modelStateCountSum_ = 0;
};

} // namespace morvellattice
