#pragma once
// One reset step applied to the lattice in memory before a batch step runs:
// switches and values that change the lattice (core removal, liners,
// plugging balls, depletion, imported apertures, initial state of another
// dataset), its fluid network, the solver settings and the clock. Values are
// in the model's unit system (oil-field units when the model uses them: ft,
// psi, min, lb/ft^2); the reset converts them. Fields marked "not in file"
// are set by the interface's dialogs; steps read from a project file keep
// their defaults.

#include "model/DomainRecords.h"

#include "gorsk/Vector.h"

#include <QString>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace morvellattice {

struct ResetLattice {
    // A segment temperature given as a number, or as a text the lattice
    // resolves (UTF-8).
    using SegmentTemperature = std::variant<double, std::string>;

    bool resetNodeDisplacement = false;
    bool resetSubGrid = false;
    bool incrementCrackCounter = false;
    bool resetCalibrationVelocity = false; // not in file
    double calibrationVelocity = 0.0;      // not in file; ft/s or m/s
    bool initializeReferencePressure = false;
    bool setFluidToRockTemperature = false; // not in file
    bool removeCoreOpenHole = false;
    bool removeCorePerfTunnel = false;
    bool removeCoreBoreholes = false;
    QString linerMaterial;
    QString linerCementMaterial;
    bool installCement = false;
    bool installLiner = false;
    bool resetCasingTemperature = false;
    bool resetCementTemperature = false;
    double casingTemperature = 0.0;
    double cementTemperature = 0.0;
    bool toggleMicroseismicity = false;
    int32_t microseismicityChoice = 0; // 0 activates, any other value deactivates
    bool combineSlipEvents = false;
    bool eventMinimumActive = false;
    double eventMinimumMagnitude = -5.0;
    int32_t combineMagnitudeRange = 3; // not in file
    bool allowApertureChange = true;
    bool activateSink = false;          // not in file
    bool activateMultistepping = false; // not in file
    bool healMicrocracks = false;
    bool resetSegmentTemperature = false;
    std::vector<SegmentTemperature> segmentTemperatureValues;
    bool resetPressure = false;
    // Bit set: 1 fractures, 2 microcracks, 4 matrix.
    int32_t resetPressureType = 0;
    QString jointLabels = QStringLiteral("All");
    // The pressure reset's values as the batch item holds them: psi, psi/ft
    // and ft in field units, else Pa, Pa/m and m (a simulation sequence's
    // MPa comes in as Pa); the reset takes them to SI.
    double uniformPressure = 0.0;
    bool applyPressureGradient = false;
    bool blendPressure = false; // not in file
    double gradientPressure = 0.0;
    double blendFactor = 0.0; // not in file
    double gradientElevation = 0.0;
    bool resetGridEdge = false; // not in file
    double gridEdge = 0.0;      // not in file
    bool addPluggingBalls = false;
    bool removeDiversionBalls = false;
    int32_t pluggingBallCount = 0;
    bool applyProppantFines = false;
    double finesVolume = 0.0;
    bool reinstallSlipStrength = false;
    double fluidTimeStepFactor = 1.0;
    double fluidMaxTimeStep = 1.0;
    double advectionTimeStepFactor = 1.0; // not in file
    double implicitConvergenceFactor = 1.0;
    bool fluidTimeStepFactorActive = false; // not in file; the dialog's check box, which the reset does not read
    bool fluidMaxTimeStepActive = false;
    bool advectionTimeStepActive = false; // not in file
    bool implicitConvergenceActive = false;
    bool simpPressureDropRelaxActive = false;
    double simpPressureDropRelaxFactor = 0.0001;
    bool simpRelaxFactorActive = false;
    double simpRelaxFactor = 1.0;
    bool simpMaxMechStepsActive = false;
    double simpMaxMechSteps = 5.0;
    bool resolutionGroupActive = false;
    std::vector<ResolutionSpecification> resolutionSpecifications;
    double transferTolerance = 0.05;         // not in file
    bool relaxationGridFactorActive = false; // not in file
    double relaxationGridFactor = 2.0;
    bool applyProppantConcentration = false;
    int32_t proppantMode = 0; // 0 joint volume fraction, 1 proppant concentration
    double jointVolumeFraction = 0.0;
    double jointProppantConcentration = 0.0;
    bool proppantOption = false; // not in file
    bool applyMaxProppantStress = false;
    double maxProppantStress = 0.0;
    bool switchFluidType = false;
    QString newFluidType;
    QString conductivityCurveName; // not in file; empty: keep the curves
    bool depletionBuiltIn = false;
    bool depletionGridFileActive = false;
    QString depletionGridFile;
    QString depletionPressureFile;
    DVect3 depletionTranslation;
    bool depletionUniformGrid = false;
    bool depletionConversion = false;
    double depletionPressureFactor = 1.0;
    double depletionInitialPressure = 0.0;
    double depletionGridRotation = 0.0;
    bool resetSimulationTime = false;
    double newSimulationTime = 0.0; // min or s
    bool resetThermalTimeStep = false;
    double thermalTimeStepFactor = 0.0;
    bool historySamplingActive = false;
    int32_t historySamplingInterval = 500; // steps
    bool importInitialState = false;
    QString initialStateFile;
    bool initialStateConnectedOnly = false;
    bool importFluidData = false;
    QString fluidDataFile;
    int32_t fluidDataKind = 0; // 0 apertures, any other value proppant concentrations
    bool importTagActive = false;
    int32_t importTag = 0;
    bool importValueActive = false;
    double importValue = 0.0;
    bool importConvertFactor = false;
    bool importConnectedOnly = true;
    double importRotation = 0.0;
    DCube importExtent{DVect3(0.0), DVect3(0.0)};
    DVect3 importTranslation;
};

} // namespace morvellattice
