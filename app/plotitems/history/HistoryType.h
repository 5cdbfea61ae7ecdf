#pragma once
// Which model histories a history chart offers in its selection widget:
// each value lists one or more history kind codes (History::HistType).
// Values marked "stage" label their rows with the history's stage name;
// the others with its name, or the readable label of its cluster key when
// it has one. Values 34, 35, 45 and 46 list nothing, nor does a value
// above 57.

#include <QMetaType>
#include <QVector>

namespace morvellattice {

enum HistoryType : int {
    HtVelocity = 0,                  // 1, 2, 3, 56
    HtDisplacement = 1,              // 4, 5, 6, 57
    HtFluidPressure = 2,             // 7
    HtFlowRate = 3,                  // 8
    HtTotalFractureInflow = 4,       // 10
    HtTotalFractureOutflow = 5,      // 9
    HtCalibrationForce = 6,          // 11
    HtCracks = 7,                    // 12
    HtMatrixPorePressure = 8,        // 16
    HtTemperature = 9,               // 17
    HtClusterPressure = 10,          // 13
    HtShearedVolume = 11,            // 19
    HtStimulatedAreaTension = 12,    // 20
    HtStimulatedAreaShear = 13,      // 21
    HtStimulatedAreaTotal = 14,      // 22
    HtFractureArea = 15,             // 23
    HtFluidTimeStep = 16,            // 25
    HtClusterFlowRate = 17,          // 26
    HtTotalDisplacement = 18,        // 27, 28, 29
    HtTotalVolume = 19,              // 30
    HtClusterVolume = 20,            // 31
    HtStageUnbalancedVolume = 21,    // 32, stage
    HtStageRelUnbalancedVolume = 22, // 33, stage
    HtClusterAverageVelocity = 23,   // 34
    HtClusterCarterLeakOff = 24,     // 35
    HtStageCarterLeakOff = 25,       // 36, stage
    HtFluidSubStepCount = 26,        // 37
    HtFluidCycleTime = 27,           // 38
    HtMechanicalCycleTime = 28,      // 39
    HtAverageViscosity = 29,         // 40
    HtClusterPressureDrop = 30,      // 41
    HtAperture = 31,                 // 42
    HtClusterVolumeChange = 32,      // 43
    HtStageVolumeChange = 33,        // 44, stage
    HtNone34 = 34,
    HtNone35 = 35,
    HtClusterPlacedProppant = 36,     // 47
    HtStageInjectedVolume = 37,       // 48, stage
    HtStageInjectedProppant = 38,     // 49, stage
    HtStagePlacedProppant = 39,       // 50, stage
    HtStageVolume = 40,               // 51, stage
    HtFluidTemperature = 41,          // 52
    HtThermalConductionTimeStep = 42, // 53
    HtThermalTime = 43,               // 55
    HtThermalAdvectionTimeStep = 44,  // 54
    HtNone45 = 45,
    HtNone46 = 46,
    HtSinkFlowRate = 47,           // 58
    HtSinkTotalEnergy = 48,        // 59
    HtSinkProducedPower = 49,      // 60
    HtClusterTemperature = 50,     // 61
    HtSinkTemperature = 51,        // 62
    HtImplicitIterations = 52,     // 63
    HtTotalMatrixInflow = 53,      // 65
    HtTotalMatrixOutflow = 54,     // 64
    HtTotalFracMatrixInflow = 55,  // 67
    HtTotalFracMatrixOutflow = 56, // 66
    HtStress = 57,                 // 68 to 77
};

constexpr int historyTypeCount = 58;

// The history kind codes a value lists (empty for 34, 35, 45, 46 and any
// value outside 0..57).
const QVector<int>& historyTypeCodes(int type);
// Whether the rows of a value are labelled with the stage name.
bool historyTypeLabelsStage(int type);

} // namespace morvellattice

Q_DECLARE_METATYPE(morvellattice::HistoryType)
