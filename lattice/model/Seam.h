#pragma once
// A bounded region of the rock mass with its own material and, optionally,
// its own stresses, pore pressure and leak-off: a rectangular slab, a
// cylinder, a triangular prism (corners origin, point1, point2), or a DXF
// surface (SeamDXF). Seams also describe excavations.
//
// Values are stored as entered, in the model's unit system. The "SI" getters
// take fieldUnits (true when the model is in field units) and convert:
//   lengths          ft -> m       x 0.3048
//   seamResolution   ft -> m       x 0.3048;  SI: cm -> m  x 0.01
//   constantPressure psi -> Pa     x 6894.757;  SI: MPa -> Pa  x 1e6
//   pressureGradient psi/ft -> Pa/m x 6894.757 x 3.280839895013123;
//                                   SI: MPa/m -> Pa/m x 1e6
//   sigma1 gradient  psi/ft -> MPa/m x 0.00689475 x 3.280839895013123
// Angles are degrees and never converted. Setters store their argument
// unchanged. Principal stresses are (magnitude, dip direction, dip angle).

#include "gorsk/Vector.h"

#include <QString>
#include <cstdint>
#include <string>

namespace morvellattice {

class Seam {
public:
    static constexpr const char* flatJointModelName = "Flat Joint Model";

    enum Shape : int32_t { Rectangular = 0, Cylinder = 1, Triangular = 2 };
    enum Type : int32_t { InfinitePlane = 0, ClosedVolume = 1, Excavation = 2, DxfSeam = 3 };

    Seam() = default;
    Seam(const Seam&) = default;
    // Copies every field of the seam part (identifier and label included).
    Seam& operator=(const Seam&) = default;

    virtual ~Seam();
    virtual DVect3 originSI(bool fieldUnits) const;
    virtual const DVect3& origin() const { return origin_; }
    virtual const QString& springModel() const { return springModel_; }
    virtual const std::string& material() const { return material_; }
    virtual DVect3 point1SI(bool fieldUnits) const;
    virtual const DVect3& point1() const { return point1_; }
    virtual DVect3 point2SI(bool fieldUnits) const;
    virtual const DVect3& point2() const { return point2_; }
    virtual const double& dip() const { return dip_; }
    virtual const double& dipDirection() const { return dipDirection_; }
    virtual double thicknessSI(bool fieldUnits) const;
    virtual const double& thickness() const { return thickness_; }
    virtual void setOrigin(const DVect3& v) { origin_ = v; }
    virtual void setSpringModel(const QString& v) { springModel_ = v; }
    virtual void setMaterial(const std::string& v) { material_ = v; }
    virtual void setPoint1(const DVect3& v) { point1_ = v; }
    virtual void setPoint2(const DVect3& v) { point2_ = v; }
    virtual void setDip(double v) { dip_ = v; }
    virtual void setDipDirection(double v) { dipDirection_ = v; }
    virtual void setThickness(double v) { thickness_ = v; }
    virtual void setThicknessAlias(double v) { thickness_ = v; }
    virtual double lengthSI(bool fieldUnits) const;
    virtual const double& length() const { return length_; }
    virtual double widthSI(bool fieldUnits) const;
    virtual const double& width() const { return width_; }
    // Cylinder forms: the thickness is the diameter, the width the arc angle.
    virtual double thicknessAliasSI(bool fieldUnits) const { return thicknessSI(fieldUnits); }
    virtual const double& thicknessAlias() const { return thickness_; }
    virtual const double& widthAlias() const { return width_; }
    virtual int32_t shape() const { return shape_; }
    virtual const double& auxiliaryValue() const { return auxiliaryValue_; }
    virtual void setAuxiliaryValue(double v) { auxiliaryValue_ = v; }
    virtual int32_t seamId() const { return seamId_; }
    virtual void setSeamId(int32_t v) { seamId_ = v; }
    virtual bool stressActive() const { return stressActive_; }
    virtual void setStressActive(bool v) { stressActive_ = v; }
    virtual bool usesDefaultResolution() const { return usesDefaultResolution_; }
    virtual double seamResolutionSI(bool fieldUnits) const;
    virtual const double& seamResolution() const { return seamResolution_; }
    virtual void setUsesDefaultResolution(bool v) { usesDefaultResolution_ = v; }
    virtual void setSeamResolution(double v) { seamResolution_ = v; }
    virtual bool usesGlobalCoordinate() const { return usesGlobalCoordinate_; }
    virtual void setUsesGlobalCoordinate(bool v) { usesGlobalCoordinate_ = v; }
    virtual const double& flatJointDiskRadiusMultiplier() const { return flatJointDiskRadiusMultiplier_; }
    virtual void setFlatJointDiskRadiusMultiplier(double v) { flatJointDiskRadiusMultiplier_ = v; }
    virtual const int32_t& flatJointNumberOfContactPoints() const { return flatJointNumberOfContactPoints_; }
    virtual void setFlatJointNumberOfContactPoints(int32_t v) { flatJointNumberOfContactPoints_ = v; }
    virtual bool initializePressureActive() const { return initializePressureActive_; }
    virtual void setInitializePressureActive(bool v) { initializePressureActive_ = v; }
    virtual int32_t initializePressureType() const { return initializePressureType_; }
    // Bit 0 of the type.
    virtual bool initializesFractures() const { return (initializePressureType_ & 1) != 0; }
    // The type as an unsigned number is 4 or more (so also a negative type).
    virtual bool initializePressureTypeExceeds3() const { return uint32_t(initializePressureType_) >= 4u; }
    virtual void setInitializePressureType(int32_t v) { initializePressureType_ = v; }
    virtual const double& constantPressure() const { return constantPressure_; }
    virtual void setConstantPressure(double v) { constantPressure_ = v; }
    virtual const double& pressureGradient() const { return pressureGradient_; }
    virtual void setPressureGradient(double v) { pressureGradient_ = v; }
    virtual bool applyPressureGradient() const { return applyPressureGradient_; }
    virtual void setApplyPressureGradient(bool v) { applyPressureGradient_ = v; }
    virtual double pressureGradElevationSI(bool fieldUnits) const;
    virtual const double& pressureGradElevation() const { return pressureGradElevation_; }
    virtual void setPressureGradElevation(double v) { pressureGradElevation_ = v; }
    // The smallest value offered so far through lowerDepthOffset; starts at
    // the smallest positive normal double.
    virtual const double& depthOffset() const { return depthOffset_; }
    virtual void lowerDepthOffset(double v) {
        if (v < depthOffset_) depthOffset_ = v;
    }
    virtual bool carterLeakoffActive() const { return carterLeakoffActive_; }
    virtual void setCarterLeakoffActive(bool v) { carterLeakoffActive_ = v; }
    virtual void setWidth(double v) { width_ = v; }
    virtual void setLength(double v) { length_ = v; }
    virtual void setShape(int32_t v) { shape_ = v; }
    // Seam part only, also when either side is a SeamDXF.
    virtual void assignFrom(const Seam& other) { Seam::operator=(other); }
    virtual void assignTo(Seam& other) const { other.Seam::operator=(*this); }
    virtual int32_t seamType() const { return seamType_; }
    virtual void setSeamType(int32_t v) { seamType_ = v; }
    virtual int32_t excavationState() const { return excavationState_; }
    virtual void setExcavationState(int32_t v) { excavationState_ = v; }
    virtual const DVect3& sigma1() const { return sigma1_; }
    virtual const DVect3& sigma2() const { return sigma2_; }
    virtual const DVect3& sigma3() const { return sigma3_; }
    virtual void setSigma1(const DVect3& v) { sigma1_ = v; }
    virtual void setSigma2(const DVect3& v) { sigma2_ = v; }
    virtual void setSigma3(const DVect3& v) { sigma3_ = v; }
    virtual void setSigmas(const DVect3& s1, const DVect3& s2, const DVect3& s3) {
        sigma1_ = s1;
        sigma2_ = s2;
        sigma3_ = s3;
    }
    virtual double sigma1GradientSI(bool fieldUnits) const;
    virtual const double& sigma1Gradient() const { return stressGradients_[0]; }
    virtual const double& sigma2Gradient() const { return stressGradients_[1]; }
    virtual const double& sigma3Gradient() const { return stressGradients_[2]; }
    virtual void setSigma1Gradient(double v) { stressGradients_[0] = v; }
    virtual void setSigma2Gradient(double v) { stressGradients_[1] = v; }
    virtual void setSigma3Gradient(double v) { stressGradients_[2] = v; }
    virtual void setStressGradients(const DVect3& v) { stressGradients_ = v; }
    // The three gradients, for filling component by component.
    virtual DVect3& stressGradients() { return stressGradients_; }
    virtual double constantPressurePa(bool fieldUnits) const;
    virtual double pressureGradientPa(bool fieldUnits) const;
    // A deep copy of the same kind.
    virtual Seam* clone() const;

    // Names the lattice builders use for the cylinder forms.
    double diameterSI(bool fieldUnits) const { return thicknessAliasSI(fieldUnits); }
    const double& arcAngle() const { return widthAlias(); }

    const QString& label() const { return label_; }
    void setLabel(const QString& v) { label_ = v; }

private:
    DVect3 origin_;
    QString springModel_;
    std::string material_;
    double dip_ = 0.0;
    double dipDirection_ = 0.0;
    double thickness_ = 0.0;
    int32_t shape_ = Rectangular;
    double length_ = 0.0;
    double width_ = 0.0;
    int32_t seamType_ = InfinitePlane;
    int32_t excavationState_ = 0;
    DVect3 point1_;
    DVect3 point2_;
    DVect3 sigma1_{0.0, 90.0, 0.0};
    DVect3 sigma2_{0.0, 0.0, 0.0};
    DVect3 sigma3_{0.0, 0.0, 90.0};
    bool stressActive_ = false;
    DVect3 stressGradients_;
    double auxiliaryValue_ = 0.0; // not carried by the project file; copied only
    int32_t seamId_ = 0;
    QString label_;
    bool usesDefaultResolution_ = true;
    double seamResolution_ = 0.0;
    bool usesGlobalCoordinate_ = false;
    double flatJointDiskRadiusMultiplier_ = 0.5;
    int32_t flatJointNumberOfContactPoints_ = 3;
    bool initializePressureActive_ = false;
    int32_t initializePressureType_ = 0;
    double constantPressure_ = 0.0;
    bool applyPressureGradient_ = false;
    double pressureGradient_ = 0.0;
    double pressureGradElevation_ = 0.0;
    double depthOffset_ = 2.2250738585072014e-308;
    bool carterLeakoffActive_ = false;
};

} // namespace morvellattice
