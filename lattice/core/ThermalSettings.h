#pragma once
// The thermal settings of a model: heat advection and rock conduction. The
// model's heat transfer (mechanics/HeatTransfer.h) holds them; Global reads
// and writes them through that part's view (Global::thermal).

#include <cstdint>

namespace morvellattice {

struct ThermalSettings {
    double injectedFluidTemperature = 0.0;
    int32_t advectionSteps = 0; // per conduction step, at most
    double rockTemperature = 0.0;
    double fluidStepsPerConduction = 0.0; // at most
    bool thermalActive = false;
    double advectionTimeStepFactor = 1.0;
    bool steadyStateFirstStep = true; // thermal-mechanical equilibrium
};

} // namespace morvellattice
