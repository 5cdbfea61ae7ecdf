// The fluid part of one step of the time loop.

#include "cycle/ModelCycle.h"

#include "assembly/Global.h"
#include "cycle/MechanicalTimeStep.h"

#include "assembly/Lattice.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "core/RunControl.h"
#include "cycle/FluidStepRun.h"
#include "cycle/FluidSubSteps.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidJoint.h"
#include "fluid/PumpingState.h"
#include "fluid/SimplifiedLogic.h"
#include "fluid/StagePumping.h"
#include "history/HistContainer.h"
#include "mechanics/MatrixFlow.h"
#include "mechanics/TimeStepAgreement.h"

#include "worrin/Timer.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvellattice {

namespace {
const morvel::TimerId fluidTime(FluidStepRun::fluidTimer);
} // namespace

int32_t fluidSubStepCount(double dtRef, double dt, double factor, int32_t previous, int32_t maximum) {
    double n = std::trunc(dtRef / dt * factor);
    if (!(n > 0.0)) n = 0.0;
    n = std::min(n, 4.0 * double(std::numeric_limits<int32_t>::max()));
    int64_t count = int64_t(n) / 2;
    count = std::min<int64_t>(count, 2 * int64_t(std::max(previous, 0)));
    count = std::max<int64_t>(count, 1);
    count = std::min<int64_t>(count, maximum);
    return int32_t(std::max<int64_t>(count, 1));
}

bool ModelCycle::fluidStep(double& dtStep, const double& dtRef, bool mechanical, bool fluid, bool matrixFlow,
                           QElapsedTimer& fluidTimer) {
    Lattice& lattice = *model_.L();
    FluidJoint* network = model_.fluidNetwork();
    if (!network || !fluid) {
        if (model_.clock().stepCount > 1 && model_.clock().stepCount % 50 == 0)
            mechanics::synchronizeTimeSteps(model_.clock());
        if (matrixFlow) lattice.statistics().stepClocks[0] = model_.clock().time;
        model_.clock().timeStep = model_.clock().computedTimeStep;
        lattice.setMechanicalTimeStep(model_.clock().timeStep);
        model_.clock().massScaleFactor = 1.0;
        return true;
    }
    FluidStepRun run(model_, fluidTimer);
    if (!run.begin(*this, dtRef, mechanical, matrixFlow, dtStep)) return false;
    run.subSteps();
    run.finish(dtStep);
    return true;
}

FluidStepRun::FluidStepRun(Global& model, QElapsedTimer& timer)
    : model_(model), timer_(timer), network_(model.fluidNetwork()) {}

FluidStepRun::~FluidStepRun() {
    if (!network_) return;
    // Left pending only when a failure ended the step before its sub-steps:
    // that failure goes on, not the check of the front's sums.
    try {
        network_->finishStepFront();
    } catch (...) {
    }
    if (bulkFactorsTaken_) network_->dropStepBulkFactors();
}

bool FluidStepRun::begin(ModelCycle& cycle, const double& dtRef, bool mechanical, bool matrixFlow, double dtStep) {
    // Both timers cover the whole fluid step, stage activation included.
    fluidTime_.emplace(fluidTime);
    timer_.restart();
    mechanical_ = mechanical;
    matrixFlow_ = matrixFlow;
    FluidJoint* network = network_;
    const int32_t holdMode = model_.fluid().clusterHoldMode;
    if (!model_.stagePumping().updateActiveStages(model_)) return false;

    if (model_.fluid().clusterHoldMode != holdMode) {
        network->applyClusterHoldMode();
        model_.runControl().exchangeFluidJoints(FluidJointValues::State, 1009);
    }
    model_.stagePumping().interpolateSchedule(model_.clock().time, network->stepLength(model_),
                                              model_.pumping().currentRow.startTime, model_.fluidDensity(false));

    multiplier_ = model_.fluid().fluidOptionFlag;
    if (model_.simplifiedLogic().active) {
        simplified_ = true;
        planned_ = dtStep;
        model_.simplifiedLogic().fluidStep(model_.clock().time, planned_);
        model_.runControl().exchangeFluidJoints(FluidJointValues::Pressure, 1007);
        return true;
    }
    ++network->fluidStepCount_;
    if (model_.fluid().clusterAverageInterval > 0 &&
        model_.clock().stepCount % uint32_t(model_.fluid().clusterAverageInterval) == 0 &&
        model_.fluid().allowApertureChange && model_.fluid().apertureCapMode == 2)
        cycle.updateClusterAverages();

    // Conductances and the stable step change only with the apertures,
    // with a viscosity that follows the proppant, or with new joints
    // (which get their volume in the step pass).
    bool mayRecompute = true;
    if (network->isSingleFluid() && network->fluidTable_.current().behaviorIndex == 1.0) {
        const FluidBHContainer* boreholes = model_.boreholeNetwork();
        const int32_t slurryEffect =
            boreholes ? boreholes->slurryViscosityEffect_ : model_.proppant().slurryViscosityEffect;
        mayRecompute = slurryEffect != 0 || model_.fluid().allowApertureChange;
    }
    const bool firstStep = network->fluidStepCount_ == 1;
    // New joints anywhere in the model make the step due on every process
    // of a split run, as on one process (the step's reduction is collective).
    if (splitDomain() && mpiAvailable()) network->jointsAdded_ = !mpiAllTrue(!network->jointsAdded_);
    {
        // Outside any pool region: the front's passes take the pool from a
        // few hundred joints or pipes (the sub-steps may run beside the
        // force pass, on this thread alone).
        QScopedValueRollback<bool> front(network->frontOnPool_, true);
        const int32_t interval = std::max(model_.fluid().fluidStepUpdateInterval, 1);
        const bool timeStepDue =
            firstStep || network->jointsAdded_ || (network->fluidStepCount_ % interval == 0 && mayRecompute);
        // The springs' bulk factors hold through the step: each joint's is
        // read once.
        bulkFactorsTaken_ = true;
        if (network->frontChains()) {
            network->runStepFront(firstStep || mayRecompute, timeStepDue);
        } else {
            network->takeStepBulkFactors();
            network->computeFlowRates(false, firstStep || mayRecompute);
            model_.runControl().exchangeFluidJoints(FluidJointValues::State, 1002);
            if (timeStepDue)
                network->computeTimeStep();
            else
                network->resetRateAccumulators();
        }
    }
    // With the multiplier option the passes integrate over timeStep_ x
    // the multiplier: the model time advances by that step too.
    dt_ = network->stepLength(model_);

    // Without sub-stepping every step is one sub-step.
    subSteps_ = 1;
    if (dt_ != 0.0 && model_.clock().substepActive)
        subSteps_ = fluidSubStepCount(dtRef, dt_, model_.clock().substepFactor, int32_t(model_.clock().substepState),
                                      std::max(model_.clock().substepMaximum, 1));
    model_.clock().substepState = double(subSteps_);
    groupCap_ = model_.fluid().apertureCapMode == 1 && model_.fluid().apertureCapEffect == 1;
    boreholes_ = model_.boreholeNetwork();
    // The sub-steps' fluid time, added as subSteps adds it.
    planned_ = dt_;
    for (int32_t i = 1; i < subSteps_; ++i)
        planned_ += dt_;
    if (dt_ == 0.0) planned_ = 0.0;
    return true;
}

void FluidStepRun::subSteps() {
    // The front's cluster sums, which the sub-steps read.
    network_->finishStepFront();
    if (simplified_) return;
    FluidJoint* network = network_;
    Lattice& lattice = *model_.L();
    const double dt = dt_;
    const FluidJoint::StepOptions stepOptions{matrixFlow_, model_.thermal().thermalActive};
    double tau = model_.clock().time;
    for (int32_t i = 0; i < subSteps_ && dt != 0.0; ++i) {
        if (i > 0) {
            ++network->fluidStepCount_;
            network->computeFlowRates(false, false);
            model_.runControl().exchangeFluidJoints(FluidJointValues::State, 1004);
        }
        if (groupCap_) network->updateGroupAverages(model_, multiplier_);
        if (model_.fluid().fluidTimeStepFactor > 1.0) network->solveImplicitPressures(multiplier_);
        network->updatePressures(stepOptions, mechanical_, false, multiplier_);
        if (groupCap_ && model_.fluid().pressureDropInterval > 0 &&
            (network->fluidStepCount_ + 1) % model_.fluid().pressureDropInterval == 0)
            network->deleteGroups();
        if (matrixFlow_) {
            double tm = lattice.statistics().stepClocks[0];
            const double delta = std::min(10.0 * dt, lattice.matrixTimeStep());
            if (delta > 0.0) {
                while (tau > tm) {
                    lattice.matrixFlow().matrixFlowStep(lattice, model_, delta);
                    tm += delta;
                    if (!model_.runControl().pollEvents()) break;
                }
            }
            lattice.statistics().stepClocks[0] = tm;
        }
        if (boreholes_ && model_.fluid().clusterHoldMode == 0) {
            boreholes_->stepWellboreFlow(tau, dt);
            boreholes_->transportProppant(dt);
            boreholes_->mixWithClusters();
        }
        network->holdClusterPressures();
        if (HistContainer* h = model_.histories()) h->accumulateInjection();
        tau += dt;
    }
    if (bulkFactorsTaken_) {
        network->dropStepBulkFactors();
        bulkFactorsTaken_ = false;
    }
}

void FluidStepRun::announceStep() const {
    if (model_.clock().computedTimeStep != 0.0) model_.L()->setMechanicalTimeStep(planned_);
}

void FluidStepRun::finish(double& dtStep) {
    Lattice& lattice = *model_.L();
    dtStep = planned_;
    model_.clock().fluidStepMs = double(timer_.elapsed());

    if (model_.clock().computedTimeStep != 0.0) {
        const double r = dtStep / model_.clock().computedTimeStep;
        model_.clock().massScaleFactor = r * r;
        // Under the simplified regime the nodes keep their displacement per
        // step when its length changes: v x dt_old / dt_new.
        const double previous = lattice.runSettings().timeStepEstimate;
        if (model_.simplifiedLogic().active && mechanical_ && previous > 0.0 && dtStep > 0.0 && dtStep != previous)
            lattice.timeStep().scaleNodeVelocities(lattice.nodeArray(), previous / dtStep);
        model_.clock().timeStep = dtStep;
        lattice.setMechanicalTimeStep(dtStep);
    }
    fluidTime_.reset();
}

} // namespace morvellattice
