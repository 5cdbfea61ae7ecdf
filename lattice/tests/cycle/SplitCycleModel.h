#pragma once
// The model of the split-cycle tests: the rock cube of RockCubeSupport.h
// with integer node sums (or compensated ones, accumulation mode 1), built from an irregular brick, and, with fluid,
// water in a horizontal joint at z = -0.4 m across the whole cube (so
// across every vertical cut), without wells, its pipes by the
// parallel-plate law; with heat, the rock at 80 C cooled where the runs
// say (SplitCycleRun.cpp); with matrix flow, a permeable rock whose pore
// pressure the runs raise on one side; with the implicit solver, fluid
// steps of four times the explicit limit.
//
// The brick is irregular on purpose: a regular lattice fails springs of
// exactly equal force, which one process orders by spring id and a split
// run by global (position) id, so the two may rightly break different ones.

#include "../core/RockCubeSupport.h"
#include "FacadeModelSupport.h"

#include "generation/Pbrick.h"
#include "model/ModelData.h"

#include <QByteArray>

namespace splitcycle {

enum class Physics { Mechanics, Fluid, Heat, Matrix, Implicit };

inline void describeCube(morvellattice::ModelData& model, Physics physics, int accumulation = 2) {
    using namespace morvellattice;
    rockcube::describeOneRockCube(model);
    model.deterministicBehaviorType = accumulation;
    if (physics == Physics::Mechanics) return;
    facadetest::describeWaterInJoint(model);
    // Pipes by the parallel-plate law (without a table no pipe conducts).
    model.flowCalibrationFactors = {{model.fluid.fluidResolution, 1.0}};
    if (physics == Physics::Matrix) {
        model.matrixFlowOption = true;
        model.materials["rock"].permeability = 1e-14; // m2
    }
    if (physics == Physics::Implicit) model.fluidTimeStepFactor = 4.0;
    if (physics != Physics::Heat) return;
    model.fluids["Water"].specificHeat = 4186.0;         // J/(kg C)
    model.fluids["Water"].convectionCoefficient = 500.0; // W/(m2 C)
    model.thermalActive = true;
    model.initialRockTemperature = 80.0;
    model.initialInjectedFluidTemperature = 20.0;
}

// Four plain nodes at unequal places in the box [0, 0.2]^3.
inline QByteArray irregularBrick() {
    const double places[4][3] = {
        {0.047, 0.061, 0.039}, {0.143, 0.052, 0.112}, {0.068, 0.151, 0.131}, {0.132, 0.128, 0.058}};
    morvellattice::Pbrick header;
    header.numb = 4;
    for (int a = 0; a < 3; ++a)
        header.boxMax[a] = 0.2;
    QByteArray bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (const auto& p : places) {
        morvellattice::PbrickNode node;
        for (int a = 0; a < 3; ++a)
            node.pos[a] = p[a];
        node.radius = 0.03;
        node.density = 2650.0;
        bytes.append(reinterpret_cast<const char*>(&node), sizeof node);
    }
    return bytes;
}

} // namespace splitcycle
