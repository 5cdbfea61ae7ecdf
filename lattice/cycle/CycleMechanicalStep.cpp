// The mechanical part of one step: force-displacement with breakage and
// the law of motion, repeated under the simplified regime until its
// volumes balance.

#include "cycle/ModelCycle.h"
#include "events/AEContainer.h"

#include "assembly/Global.h"
#include "fluid/PerforationClusters.h"

#include "core/ProcessDomain.h"
#include "core/RunControl.h"
#include "fluid/FluidJoint.h"
#include "fluid/SimplifiedLogic.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/LawOfMotion.h"
#include "mechanics/SpringForceWorkers.h"
#include "model/ModelData.h"
#include "sublattice/SBLattice.h"

#include "gorsk/Exception.h"
#include "worrin/Timer.h"

#include <QElapsedTimer>

namespace morvellattice {

void ModelCycle::subLatticeIteration(SBLattice& sub, const Lattice& lattice) {
    sub.stepsSinceActivation_.fetch_add(1);
    bool anyActive = false;
    {
        morvel::ScopedTimer timer("SB update Lattice time");
        anyActive = sub.updateLattice(model_);
    }
    if (!anyActive) return;
    if ((model_.clock().stepCount - 1) % 5 == 0) model_.runControl().pollEvents();
    sub.interpolateVel(lattice);
    sub.forceDisplacement(model_);
    // The copies take their owners' force sums before they move.
    if (splitRun()) model_.runControl().exchangeSubLattice(4000);
    sub.lawOfMotion(model_);
}

void ModelCycle::mechanicalStep(double& dtStep, bool mechanical, bool fluid, QElapsedTimer& mechanicalTimer) {
    mechanicalStep(dtStep, mechanical, fluid, mechanicalTimer, nullptr);
}

void ModelCycle::mechanicalStep(double& dtStep, bool mechanical, bool fluid, QElapsedTimer& mechanicalTimer,
                                PassCompanion* companion) {
    if (!mechanical) {
        if (companion) companion->run();
        return;
    }
    if (dtStep != 0.0 && model_.clock().computedTimeStep != 0.0) {
        const double r = dtStep / model_.clock().computedTimeStep;
        model_.clock().massScaleFactor = r * r;
    }
    mechanicalTimer.restart();
    Lattice& lattice = *model_.L();
    const bool simplified = model_.simplifiedLogic().active;
    const double minimumMagnitude =
        lattice.runSettings().modelData ? lattice.runSettings().modelData->microseismicityMinMagnitude : -5.0;

    const bool split = splitRun();
    SBLattice* sub = model_.isSubLatticeActive() ? model_.subLattice() : nullptr;
    // The regime's Carter leak-off, once per step with the first force pass
    // (the repeated passes of one step share its fluid time step).
    bool leakoffPending = simplified && fluid && model_.fluidNetwork();
    auto iteration = [&]() {
        if (split || leakoffPending) {
            // The sent nodes' sums as the motion takes them, where the
            // exchange can take them so.
            morvelxd::IDomainInterComm::MotionSums* sentSums = nullptr;
            if (split) {
                if (morvelxd::IDomainInterComm* comm = defaultProcessCommunicator()) sentSums = comm->sumsFromMotion();
                lattice.forcePass().sendNodeSumsEarly();
                lattice.forcePass().bookStepLater();
            }
            lattice.forcePass().forceDisplacementStep(lattice, model_, fluid, simplified,
                                                      model_.thermal().thermalActive,
                                                      model_.simplifiedLogic().approximatePressureGradient, companion);
            if (leakoffPending) {
                leakoffPending = false;
                model_.fluidNetwork()->applySimplifiedLeakoff();
            }
            // Ghost copies take their owners' force sums before they move,
            // after this rank's own nodes moved.
            if (split)
                lattice.motion().lawOfMotionCopiesAfter(
                    lattice.nodeArray(), lattice.runSettings(), model_,
                    [](void* run) { static_cast<RunControl*>(run)->exchangeNodeSums(0); }, &model_.runControl(),
                    sentSums);
            else
                lattice.motion().lawOfMotion(lattice.nodeArray(), lattice.runSettings(), model_);
            lattice.forcePass().bookStepAfterMotion(lattice, model_);
        } else {
            lattice.forcePass().forceDisplacementAndMotion(
                lattice, model_, fluid, simplified, model_.thermal().thermalActive,
                model_.simplifiedLogic().approximatePressureGradient, companion);
        }
        companion = nullptr; // once, with the first pass
        // The copies of fluid joints take their owners' pressures.
        if (split && fluid && model_.fluidNetwork())
            model_.runControl().exchangeFluidJoints(FluidJointValues::Pressure, 1008);
        // The sub-lattice follows the main lattice's motion of this iteration.
        if (sub) subLatticeIteration(*sub, lattice);
        if (lattice.acousticEmission().active_) {
            lattice.acousticEmission().updateEvents();
            if (model_.clock().stepCount == 1 || model_.clock().stepCount % 10000 == 0)
                lattice.acousticEmission().updateMagnitudesAndFilter(minimumMagnitude);
        }
        model_.clock().mechanicalStepMs = double(mechanicalTimer.elapsed());
    };
    // The regime's repetition stops at a cancel itself and then places the
    // proppant of the step.
    if (simplified) {
        model_.simplifiedLogic().repeatMechanicalSteps(iteration, dtStep, model_.runControl());
        // The clusters' volumes after the step, for their flow-rate histories.
        lattice.perforationClusters().accumulateClusterStepVolumes(lattice.clusters(),
                                                                   model_.clusterFlowHistoriesNeeded());
    } else {
        iteration();
    }
}

} // namespace morvellattice
