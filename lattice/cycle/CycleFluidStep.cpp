// The fluid part of one step of the time loop.

#include "cycle/ModelCycle.h"

#include "assembly/Global.h"
#include "cycle/MechanicalTimeStep.h"

#include "assembly/Lattice.h"
#include "core/RunControl.h"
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

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvellattice {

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
        lattice.runSettings().timeStepEstimate = model_.clock().timeStep;
        model_.clock().massScaleFactor = 1.0;
        return true;
    }

    // Both timers cover the whole fluid step, stage activation included.
    morvel::ScopedTimer fluidTime("Fluid time");
    fluidTimer.restart();
    const int32_t holdMode = model_.fluid().clusterHoldMode;
    if (!model_.stagePumping().updateActiveStages(model_)) return false;

    if (model_.fluid().clusterHoldMode != holdMode) {
        network->applyClusterHoldMode();
        model_.runControl().exchangeFluidJoints(FluidJointValues::State, 1009);
    }
    model_.stagePumping().interpolateSchedule(model_.clock().time, network->stepLength(model_),
                                              model_.pumping().currentRow.startTime, model_.fluidDensity(false));

    const bool multiplier = model_.fluid().fluidOptionFlag;
    if (model_.simplifiedLogic().active) {
        model_.simplifiedLogic().fluidStep(model_.clock().time, dtStep);
        model_.runControl().exchangeFluidJoints(FluidJointValues::Pressure, 1007);
    } else {
        ++network->fluidStepCount_;
        if (model_.fluid().clusterAverageInterval > 0 &&
            model_.clock().stepCount % uint32_t(model_.fluid().clusterAverageInterval) == 0 &&
            model_.fluid().allowApertureChange && model_.fluid().apertureCapMode == 2)
            updateClusterAverages();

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
        // The springs' bulk factors hold through the step: each joint's is
        // read once.
        struct BulkFactors {
            FluidJoint& network;
            explicit BulkFactors(FluidJoint& n) : network(n) { network.takeStepBulkFactors(); }
            ~BulkFactors() { network.dropStepBulkFactors(); }
        } bulkFactors(*network);
        network->computeFlowRates(false, firstStep || mayRecompute);
        model_.runControl().exchangeFluidJoints(FluidJointValues::State, 1002);
        const int32_t interval = std::max(model_.fluid().fluidStepUpdateInterval, 1);
        if (firstStep || network->jointsAdded_ || (network->fluidStepCount_ % interval == 0 && mayRecompute))
            network->computeTimeStep();
        else
            network->resetRateAccumulators();
        // With the multiplier option the passes integrate over timeStep_ x
        // the multiplier: the model time advances by that step too.
        const double dt = network->stepLength(model_);

        // Without sub-stepping every step is one sub-step.
        int32_t subSteps = 1;
        if (dt != 0.0 && model_.clock().substepActive)
            subSteps = fluidSubStepCount(dtRef, dt, model_.clock().substepFactor, int32_t(model_.clock().substepState),
                                         std::max(model_.clock().substepMaximum, 1));
        model_.clock().substepState = double(subSteps);

        const bool groupCap = model_.fluid().apertureCapMode == 1 && model_.fluid().apertureCapEffect == 1;
        const FluidJoint::StepOptions stepOptions{matrixFlow, model_.thermal().thermalActive};
        FluidBHContainer* boreholes = model_.boreholeNetwork();
        double total = dt;
        double tau = model_.clock().time;
        for (int32_t i = 0; i < subSteps && dt != 0.0; ++i) {
            if (i > 0) {
                ++network->fluidStepCount_;
                network->computeFlowRates(false, false);
                model_.runControl().exchangeFluidJoints(FluidJointValues::State, 1004);
                total += dt;
            }
            if (groupCap) network->updateGroupAverages(model_, multiplier);
            if (model_.fluid().fluidTimeStepFactor > 1.0) network->solveImplicitPressures(multiplier);
            network->updatePressures(stepOptions, mechanical, false, multiplier);
            if (groupCap && model_.fluid().pressureDropInterval > 0 &&
                (network->fluidStepCount_ + 1) % model_.fluid().pressureDropInterval == 0)
                network->deleteGroups();
            if (matrixFlow) {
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
            if (boreholes && model_.fluid().clusterHoldMode == 0) {
                boreholes->stepWellboreFlow(tau, dt);
                boreholes->transportProppant(dt);
                boreholes->mixWithClusters();
            }
            network->holdClusterPressures();
            if (HistContainer* h = model_.histories()) h->accumulateInjection();
            tau += dt;
        }
        dtStep = dt != 0.0 ? total : 0.0;
    }
    model_.clock().fluidStepMs = double(fluidTimer.elapsed());

    if (model_.clock().computedTimeStep != 0.0) {
        const double r = dtStep / model_.clock().computedTimeStep;
        model_.clock().massScaleFactor = r * r;
        // Under the simplified regime the nodes keep their displacement per
        // step when its length changes: v x dt_old / dt_new.
        const double previous = lattice.runSettings().timeStepEstimate;
        if (model_.simplifiedLogic().active && mechanical && previous > 0.0 && dtStep > 0.0 && dtStep != previous)
            lattice.timeStep().scaleNodeVelocities(lattice, previous / dtStep);
        model_.clock().timeStep = dtStep;
        lattice.runSettings().timeStepEstimate = dtStep;
    }
    return true;
}

} // namespace morvellattice
