// Cycle start and fluid step of the simplified toughness-dominated regime:
// the stage of the step is pumped as one bucket, with a time step that
// pumps 0.2 % of the stage's open fracture volume.

#include "fluid/SimplifiedLogic.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidPassSupport.h"
#include "fluid/StagePumping.h"

#include "gorsk/Exception.h"

#include <algorithm>

namespace morvellattice {

namespace {

constexpr double noLimit = 1e30;

using fluidpass::modelOf;

} // namespace

void SimplifiedLogic::startCycle(bool isActive, bool approximateGradient) {
    active = isActive;
    approximatePressureGradient = approximateGradient;
    balanceStartPending = active;
    if (!active) return;
    const Lattice* lattice = modelOf(model_, "SimplifiedLogic::startCycle").L();
    for (Clust* c : lattice->clusters()) {
        c->forgetInsideRate();
        for (IFJoint* j : c->fJointsIn_)
            j->setInjectionRate(0.0);
        for (IFJoint* j : c->fJointsInOut_)
            j->setInjectionRate(0.0);
    }
}

void SimplifiedLogic::fluidStep(double& time, double& dt) {
    Global& model = modelOf(model_, "SimplifiedLogic::fluidStep");
    if (!active) return;
    FluidJoint* network = model.fluidNetwork();

    StagePumping& pumping = model.stagePumping();
    pumping.foldClusterAreasOnStageChange(model.L(), network, &model);
    pumping.updateStagePressures(network);
    // The first balance of a run starts from the fracture volumes as they are.
    if (balanceStartPending && network) network->startVolumeBalance();
    balanceStartPending = false;
    pumping.updateStageVolumes(model.L(), network, true, false, model.clusterFlowHistoriesNeeded());
    model.runControl().pollEvents();

    // dt = 0.002 V_active / q of the pumped stage, x factor, at most the
    // maximum fluid step, and at most maxStepGrowth x the step the nodes
    // moved with last (the critical step before the first).
    dt = noLimit;
    pumping.scheduleTimeStepLimit(dt, model.clock().time, model.fluidDensity(false));
    dt = std::min(dt * model.fluid().fluidTimeStepFactor, model.fluid().simplifiedMaxTimeStep);
    const double previous = model.clock().timeStep > 0.0 ? model.clock().timeStep : model.clock().computedTimeStep;
    if (previous > 0.0) dt = std::min(dt, maxStepGrowth * previous);
    if (network) network->timeStep_ = dt;

    pumping.injectStageFluid(dt, time, model.fluidDensity(false));
    pumping.injectStageProppant(dt, time, model.fluidDensity(false));
    bool allStagePressuresZero = true;
    balanceVolumes(dt, true, allStagePressuresZero);
    model.runControl().pollEvents();
}

} // namespace morvellattice
