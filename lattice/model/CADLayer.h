#pragma once
// One layer of an imported CAD drawing with the role it plays in the model
// (boundary, seam, excavation, fluid or water-table surface, domain, joint,
// or nothing) and, for seams and joints, the surface's properties. Numbers
// are stored as entered, in the model's unit system (MPa or psi, degrees,
// m or ft).

#include "gorsk/Vector.h"

#include <QString>
#include <cstdint>

namespace morvellattice {

class CADLayer {
public:
    enum Kind : int {
        Free = 0,
        Fixed = 1,
        RollerX = 2,
        RollerY = 3,
        SeamLayer = 4,
        ExcavationLayer = 5,
        Fluid = 6,
        WaterTable = 7,
        Domain = 8,
        ExcludeJoint = 9,
        RollerZ = 10,
        Joint = 11,
        None = 12,
    };
    static constexpr int kindCount = 13;
    // The layer table's text for a kind ("Free" .. "None"); empty outside
    // 0 .. 12.
    static QString kindName(int kind);

    // resetPressureMode bits
    static constexpr int resetJointPressure = 1;
    static constexpr int resetMatrixPressure = 4;

    // Strings empty, every number, flag and stress zero.
    CADLayer() = default;
    CADLayer(const CADLayer&) = default;
    CADLayer& operator=(const CADLayer&) = default;

    // A layer as the DXF import makes it from a drawing: kind Free, the given
    // material, sigma1 (0, 90, 0), sigma3 (0, 0, 90), flat-joint multiplier
    // 0.5 with 3 contact points, maximumValue the smallest positive normal
    // double, everything else zero or empty.
    static CADLayer fromDrawing(const QString& layerName, const QString& defaultMaterial);

    virtual ~CADLayer();
    virtual int pressureActive() const { return pressureActive_; }
    virtual void setPressureActive(int v) { pressureActive_ = v; }
    virtual int resetPressureMode() const { return resetPressureMode_; }
    virtual void setResetPressureMode(int v) { resetPressureMode_ = v; }
    virtual const double& constantPressure() const { return constantPressure_; }
    virtual void setConstantPressure(double v) { constantPressure_ = v; }
    virtual const double& gradientPressure() const { return gradientPressure_; }
    virtual void setGradientPressure(double v) { gradientPressure_ = v; }
    virtual int gradientPressureActive() const { return gradientPressureActive_; }
    virtual void setGradientPressureActive(int v) { gradientPressureActive_ = v; }
    virtual const double& pressureGradientElevation() const { return pressureGradientElevation_; }
    virtual void setPressureGradientElevation(double v) { pressureGradientElevation_ = v; }
    virtual const double& maximumValue() const { return maximumValue_; }
    // Keeps the larger of the stored and the given value.
    virtual void raiseMaximumValue(double v) {
        if (v > maximumValue_) maximumValue_ = v;
    }
    virtual int leakOffActive() const { return leakOffActive_; }
    virtual void setLeakOffActive(int v) { leakOffActive_ = v; }

    QString name;
    int kind = Free;
    int64_t reserved1 = 0; // copied only; the layer dialog clears it
    int reserved2 = 0;     // copied only; the layer dialog clears it
    int excavationState = 0;
    QString seamMaterial;
    DVect3 sigma1, sigma2, sigma3; // (magnitude, dip direction, dip angle)
    bool stressActive = false;
    double sigma1Gradient = 0.0;
    double sigma2Gradient = 0.0;
    double sigma3Gradient = 0.0;
    bool flatJointModel = false;
    double flatJointDiskRadiusMultiplier = 0.0;
    int flatJointContactPoints = 0;

private:
    int pressureActive_ = 0;
    int resetPressureMode_ = 0;
    double constantPressure_ = 0.0;
    int gradientPressureActive_ = 0;
    double gradientPressure_ = 0.0;
    double pressureGradientElevation_ = 0.0;
    double maximumValue_ = 0.0;
    int leakOffActive_ = 0;

public:
    QString jointCondition; // a joint-condition name or userDefinedJointCondition
    double jointTensileStrength = 0.0;
    double jointFriction = 0.0; // degrees
    double jointCohesion = 0.0;
    double jointAperture = 0.0;
    double jointNormalStiffness = 0.0;
    double jointShearStiffness = 0.0;
    double jointDilationAngle = 0.0;
    double jointZeroDilationSlip = 0.0;
    bool jointImpermeable = false;
    bool excludeFromSubLattice = false;

    static constexpr const char* userDefinedJointCondition = "User Defined";
};

} // namespace morvellattice
