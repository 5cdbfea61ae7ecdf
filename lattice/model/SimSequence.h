#pragma once
// A simulation sequence: a template of batch phases (1 variable resolution,
// 2 equilibrium, 3 injection, 4 equilibrium after injection) that the
// sequence expansion turns into batch steps. Value types; copies are deep.

#include "model/DomainRecords.h"

#include <QPair>
#include <QString>
#include <QVector>
#include <cstdint>
#include <vector>

namespace morvellattice {

// One injection phase of a sequence.
struct InjectionSequence {
    static constexpr const char* noFluidType = "none";

    QVector<QPair<QString, QString>> wellStages; // (well name, stage name)
    QString pumpingSchedule;                     // a pumping-schedule name
    QString fluidType = noFluidType;
    double fluidTimeStepFactor = 1.0;
    double startTime = 0.0;    // s, or min in field units
    double pumpingTime = 0.0;  // same unit as startTime
    int32_t fluidFlowType = 0; // 0 full fluid flow, 1 simplified toughness-dominated
    bool simplifiedPressureGradient = false;
    bool addClusterPluggingBalls = false;
    int32_t clusterPluggingBallsNumber = 0;
};

struct SimSequence {
    QString name;
    bool resetSubGridPhase3 = false;
    QVector<InjectionSequence> injectionSequences;
    bool saveStatePhase3 = true;
    bool saveStateProjectNamePhase3 = true;
    bool saveStateResultsFilePhase3 = false;
    bool resolutionGroupActive = true;
    std::vector<ResolutionSpecification> batchResolutionSpecifications; // phase 1
    bool incrementCrackCounter = true;
    bool saveStatePhase1 = true;
    bool saveStateProjectNamePhase1 = true;
    bool saveStateResultsFilePhase1 = false;
    bool equilibrateActivePhase2 = true;
    bool elasticModePhase2 = false;
    double equilibrateTimePhase2 = 0.0;
    bool resetNodeDisplacementPhase2 = false;
    bool saveStatePhase2 = true;
    bool saveStateProjectNamePhase2 = true;
    bool saveStateResultsFilePhase2 = false;
    bool resetSubGridPhase2 = false;
    bool equilibrateActivePhase4 = true;
    bool elasticModePhase4 = false;
    double equilibrateTimePhase4 = 0.0;
    bool resetNodeDisplacementPhase4 = false;
    bool resetPressure = false;
    double uniformPressureValue = 0.0; // MPa, or psi in field units
    bool saveStatePhase4 = true;
    bool saveStateProjectNamePhase4 = true;
    bool saveStateResultsFilePhase4 = false;
    bool allowApertureChange = true;
    bool resetSubGridPhase4 = false;
};

} // namespace morvellattice
