#pragma once
// The batch of a dataset: the steps run one after the other, each a run of
// the model preceded by a reset of the lattice and followed by exports.
// Value types; copies are deep.

#include "study/PostProcess.h"
#include "study/ResetLattice.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace morvellattice {

// One batch step; times in the model's unit system unless noted.
class BatchSimulationData {
public:
    QString description;
    double simulationTime = 0.0;
    int32_t simulationTimeType = 0; // unit of simulationTime: 0 s, 1 min, 2 days
    bool mechanicalFlag = true;
    bool elasticFlag = false;
    bool preventMicrocracks = false; // after the elastic equilibrium
    bool reduceMatrixStiffness = false;
    double matrixStiffnessValue = 1.0;
    bool fluidFlag = false;
    int32_t fluidFlowType = 0; // 0 full flow, 1 simplified toughness-dominated logic
    bool approximatePressureGradient = false;
    bool thermalFlag = false;
    // Thermo-mechanical equilibration.
    double equilibriumFrequency = 0.0; // days
    double equilibriumTime = 0.0;
    double fluidSteadyStateTime = 0.0;
    double equilibriumFluidTimeStepFactor = 1.0;
    bool saveState = false;
    bool saveStateProjectName = false;
    bool saveStateResultsFile = false;
    QStringList notes; // not carried by the project file
    QString status;
    QString startTime;
    QString endTime;
    // The step's resolution switch and domains are those of its reset.
    ResetLattice reset;
    PostProcess postProcess;
};

class BatchSimulation {
public:
    QString savedFilesDirectory;
    QString savedFilesBaseName;
    std::vector<BatchSimulationData> items; // in execution order

    void clear() {
        savedFilesDirectory.clear();
        savedFilesBaseName.clear();
        items.clear();
    }
};

} // namespace morvellattice
