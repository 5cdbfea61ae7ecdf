#pragma once
// The options of one run, filled by the interface's start dialog or the
// batch executor and read by the time loop (Global::cycle). Times in
// seconds of simulated time.

#include <QString>

#include <cstdint>

struct SimulationOptions {
    bool init = false;                  // handed to init by the kernel; the loop does not read it
    bool mechanical = false;            // "Mechanical active"
    bool elastic = false;               // "Elastic mode"
    bool preventMicroCracking = false;  // "Prevent micro-cracking after elastic equilibrium"
    bool reduceMatrixStiffness = false; // "Reduce matrix stiffness"
    double stiffnessValue = 0.0;        // goes with the stiffness option
    bool fluid = false;                 // "Fluid flow active"
    int fluidMode = 0;                  // 0 full flow, 1 simplified toughness-dominated regime
    bool approximatePressureGradient = false;
    bool thermal = false;                        // "Thermal active"
    double duration = 0.0;                       // simulated time to run
    double equilibriumFrequency = 0.0;           // between thermal-mechanical equilibria; 0 never
    double mechanicalEquilibriumTime = 0.0;      // mechanical-only cycling per equilibrium
    double fluidSteadyStateTime = 0.0;           // fluid-only cycling per equilibrium
    double equilibriumFluidTimeStepFactor = 1.0; // fluid time-step factor while cycling to steady state
    QString label;                               // progress text of the run

    // A cycle that may be continued by a later run (the console engine's):
    // a stop ends it without what closes a cycle (the closing history
    // sample, the magnitude filter, the closing thermal equilibrium), as the
    // cycle goes on in the next run.
    bool continuable = false;
    // A cycle that goes on from one a stopped run began: its step counter
    // carries on from stepsDone, so that the sampling steps fall where they
    // would have, and the pumping schedules interpolate from startTime, the
    // time that cycle began at (s).
    bool continued = false;
    uint32_t stepsDone = 0;
    double startTime = 0.0;
};
