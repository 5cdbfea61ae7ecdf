// The fluid part of one step of the time loop.

#include "assembly/Global.h"
#include "cycle/MechanicalTimeStep.h"

#include "assembly/Lattice.h"
#include "core/RunControl.h"
#include "cycle/FluidSubSteps.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidJoint.h"
#include "fluid/PumpingState.h"
#include "fluid/SimplifiedLogic.h"
#include "history/HistContainer.h"

#include "worrin/Timer.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvellattice {

// Sub-steps for one fluid step: half of the truncated dtRef / dt x factor, at most twice the
// previous count, then held between 1 and maximum. With dtRef 8, dt 0.125, factor 1, previous 5
// and maximum 100: 64, halved to 32, limited to 10. The caller must pass a dt other than zero.
int32_t fluidSubStepCount(double dtRef, double dt, double factor, int32_t previous, int32_t maximum) {
    double n = std::trunc(dtRef / dt * factor);
    // The negated test also turns a NaN ratio into 0, which ends as one sub-step.
    if (!(n > 0.0)) n = 0.0;
    // Keeps the cast to int64_t defined for huge or infinite ratios. Half of this bound is still
    // twice the largest int32_t, so it never tightens the limits below.
    n = std::min(n, 4.0 * double(std::numeric_limits<int32_t>::max()));
    int64_t count = int64_t(n) / 2;
    count = std::min<int64_t>(count, 2 * int64_t(std::max(previous, 0)));
    count = std::max<int64_t>(count, 1);
    count = std::min<int64_t>(count, maximum);
    return int32_t(std::max<int64_t>(count, 1));
}

// Runs the fluid part of a step, hands its length back through dtStep and sets the clock's time
// step, by which the cycle then advances the model time. False comes only from the stage update
// and ends the cycle's loop before the time advances.
bool Global::fluidStep(double& dtStep, const double& dtRef, bool mechanical, bool fluid, bool matrixFlow,
                       QElapsedTimer& fluidTimer) {
    Lattice& lattice = *L();
    FluidJoint* network = fluidNetwork();
    if (!network || !fluid) {
        if (clock_.stepCount > 1 && clock_.stepCount % 50 == 0) synchronizeTimeSteps();
        // Keeps the matrix flow clock level with the model time, so that a later step with fluid
        // does not catch up on this interval.
        if (matrixFlow) lattice.statistics().stepClocks[0] = clock_.time;
        clock_.timeStep = clock_.computedTimeStep;
        lattice.runSettings().timeStepEstimate = clock_.timeStep;
        clock_.massScaleFactor = 1.0;
        return true;
    }

    // Both timers cover the whole fluid step, stage activation included.
    morvel::ScopedTimer fluidTime("Fluid time");
    fluidTimer.restart();
    // Kept because the stage update may change the mode; the joints are refreshed only when it
    // did.
    const int32_t holdMode = fluidSettings_.clusterHoldMode;
    if (!updateActiveStages()) return false;

    if (fluidSettings_.clusterHoldMode != holdMode) {
        network->applyClusterHoldMode();
        runControl().exchangeFluidJoints(FluidJointValues::State, 1009);
    }
    interpolateSchedule(clock_.time, network->stepLength(*this), pumping().currentRow.startTime);

    const bool multiplier = fluidSettings_.fluidOptionFlag;
    if (simplifiedLogic_.get()->active) {
        // This branch skips the sub-step loop and its assignment of dtStep, so the step length is
        // whatever this call leaves there.
        simplifiedLogic_.get()->fluidStep(clock_.time, dtStep);
        runControl().exchangeFluidJoints(FluidJointValues::Pressure, 1007);
    } else {
        ++network->fluidStepCount_;
        if (fluidSettings_.clusterAverageInterval > 0 &&
            clock_.stepCount % uint32_t(fluidSettings_.clusterAverageInterval) == 0 &&
            fluidSettings_.allowApertureChange && fluidSettings_.apertureCapMode == 2)
            updateClusterAverages();

        // Conductances and the stable step change only with the apertures,
        // with a viscosity that follows the proppant, or with new joints
        // (which get their volume in the step pass).
        bool mayRecompute = true;
        if (network->isSingleFluid() && network->fluidTable_.current().behaviorIndex == 1.0) {
            const FluidBHContainer* boreholes = boreholeNetwork();
            const int32_t slurryEffect =
                boreholes ? boreholes->slurryViscosityEffect_ : proppant_.slurryViscosityEffect;
            mayRecompute = slurryEffect != 0 || fluidSettings_.allowApertureChange;
        }
        // The counter was raised just above, so 1 means the first pass counted; that pass computes
        // the conductances and time step whatever mayRecompute says.
        const bool firstStep = network->fluidStepCount_ == 1;
        network->computeFlowRates(false, firstStep || mayRecompute);
        runControl().exchangeFluidJoints(FluidJointValues::State, 1002);
        const int32_t interval = std::max(fluidSettings_.fluidStepUpdateInterval, 1);
        if (firstStep || network->jointsAdded_ || (network->fluidStepCount_ % interval == 0 && mayRecompute))
            network->computeTimeStep();
        else
            network->resetRateAccumulators();
        // With the multiplier option the passes integrate over timeStep_ x
        // the multiplier: the model time advances by that step too.
        const double dt = network->stepLength(*this);

        // Without sub-stepping every step is one sub-step.
        int32_t subSteps = 1;
        if (dt != 0.0 && clock_.substepActive)
            subSteps = fluidSubStepCount(dtRef, dt, clock_.substepFactor, int32_t(clock_.substepState),
                                         std::max(clock_.substepMaximum, 1));
        // Becomes the previous count of the next step, so growth is gradual: from 1 at most to 2,
        // 4, 8.
        clock_.substepState = double(subSteps);

        const bool groupCap = fluidSettings_.apertureCapMode == 1 && fluidSettings_.apertureCapEffect == 1;
        const FluidJoint::StepOptions stepOptions{matrixFlow, thermal_.thermalActive};
        FluidBHContainer* boreholes = boreholeNetwork();
        double total = dt;
        double tau = clock_.time;
        for (int32_t i = 0; i < subSteps && dt != 0.0; ++i) {
            // The first sub-step uses the flow rates computed above; later ones need new rates
            // from the pressures just updated.
            if (i > 0) {
                ++network->fluidStepCount_;
                network->computeFlowRates(false, false);
                runControl().exchangeFluidJoints(FluidJointValues::State, 1004);
                total += dt;
            }
            if (groupCap) network->updateGroupAverages(*this, multiplier);
            if (fluidSettings_.fluidTimeStepFactor > 1.0) network->solveImplicitPressures(multiplier);
            network->updatePressures(stepOptions, mechanical, false, multiplier);
            // The counter plus one is tested: with an interval of 10 this fires at counts 9, 19
            // and so on.
            if (groupCap && fluidSettings_.pressureDropInterval > 0 &&
                (network->fluidStepCount_ + 1) % fluidSettings_.pressureDropInterval == 0)
                network->deleteGroups();
            if (matrixFlow) {
                double tm = lattice.statistics().stepClocks[0];
                // Matrix flow runs on its own clock and catches up with the sub-step's start time.
                // With dt 1 and a matrix step of 4, delta is 4: tau 1 takes the clock from 0 to 4,
                // and the next step waits until tau 5.
                const double delta = std::min(10.0 * dt, lattice.matrixTimeStep());
                // A zero delta would never move tm, and the loop below would not end.
                if (delta > 0.0) {
                    while (tau > tm) {
                        lattice.matrixFlowStep(*this, delta);
                        tm += delta;
                        if (!runControl().pollEvents()) break;
                    }
                }
                // Stored even after an interrupted catch-up, so the next one resumes from the time
                // reached.
                lattice.statistics().stepClocks[0] = tm;
            }
            if (boreholes && fluidSettings_.clusterHoldMode == 0) {
                boreholes->stepWellboreFlow(tau, dt);
                boreholes->transportProppant(dt);
                boreholes->mixWithClusters();
            }
            network->holdClusterPressures();
            if (HistContainer* h = histories()) h->accumulateInjection();
            tau += dt;
        }
        dtStep = dt != 0.0 ? total : 0.0;
    }
    clock_.fluidStepMs = double(fluidTimer.elapsed());

    if (clock_.computedTimeStep != 0.0) {
        // The mass scale is the squared ratio of the step taken to the computed one: 0.5 against
        // 0.1 gives 25.
        const double r = dtStep / clock_.computedTimeStep;
        clock_.massScaleFactor = r * r;
        // Under the simplified regime the nodes keep their displacement per
        // step when its length changes: v x dt_old / dt_new.
        const double previous = lattice.runSettings().timeStepEstimate;
        // Must run before the estimate is overwritten below. Going from a step of 2 to 4 halves
        // the velocities, so v x dt is unchanged.
        if (simplifiedLogic_.get()->active && mechanical && previous > 0.0 && dtStep > 0.0 && dtStep != previous)
            lattice.timeStep().scaleNodeVelocities(lattice, previous / dtStep);
        clock_.timeStep = dtStep;
        lattice.runSettings().timeStepEstimate = dtStep;
    }
    return true;
}

} // namespace morvellattice
