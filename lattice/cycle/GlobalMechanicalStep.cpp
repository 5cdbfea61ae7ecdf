// The mechanical part of one step: force-displacement with breakage and
// the law of motion, repeated under the simplified regime until its
// volumes balance.

#include "assembly/Global.h"
#include "fluid/PerforationClusters.h"

#include "core/ProcessDomain.h"
#include "core/RunControl.h"
#include "fluid/FluidJoint.h"
#include "fluid/SimplifiedLogic.h"
#include "model/ModelData.h"
#include "sublattice/SBLattice.h"

#include "gorsk/Exception.h"
#include "worrin/Timer.h"

#include <QElapsedTimer>

namespace morvellattice {

void Global::subLatticeIteration(SBLattice& sub, Lattice& lattice) {
    sub.stepsSinceActivation_.fetch_add(1);
    bool anyActive = false;
    {
        morvel::ScopedTimer timer("SB update Lattice time");
        anyActive = sub.updateLattice(*this);
    }
    if (!anyActive) return;
    if ((clock_.stepCount - 1) % 5 == 0) runControl().pollEvents();
    sub.interpolateVel(lattice);
    sub.forceDisplacement(*this);
    // The copies take their owners' force sums before they move.
    if (splitRun()) runControl().exchangeSubLattice(4000);
    sub.lawOfMotion(*this);
}

void Global::mechanicalStep(double& dtStep, bool mechanical, bool fluid, QElapsedTimer& mechanicalTimer) {
    if (!mechanical) return;
    if (dtStep != 0.0 && clock_.computedTimeStep != 0.0) {
        const double r = dtStep / clock_.computedTimeStep;
        clock_.massScaleFactor = r * r;
    }
    mechanicalTimer.restart();
    Lattice& lattice = *L();
    const bool simplified = simplifiedLogic_.get()->active;
    const double minimumMagnitude =
        lattice.runSettings().modelData ? lattice.runSettings().modelData->microseismicityMinMagnitude : -5.0;

    const bool split = splitRun();
    SBLattice* sub = isSubLatticeActive() ? subLattice() : nullptr;
    // The regime's Carter leak-off, once per step with the first force pass
    // (the repeated passes of one step share its fluid time step).
    bool leakoffPending = simplified && fluid && fluidNetwork();
    auto iteration = [&]() {
        lattice.forceDisplacementStep(*this, fluid, simplified, thermal_.thermalActive,
                                      simplifiedLogic_.get()->approximatePressureGradient);
        if (leakoffPending) {
            leakoffPending = false;
            fluidNetwork()->applySimplifiedLeakoff();
        }
        // Ghost copies take their owners' force sums before they move.
        if (split) runControl().exchangeNodeSums(0);
        lattice.lawOfMotion(*this);
        // The copies of fluid joints take their owners' pressures.
        if (split && fluid && fluidNetwork()) runControl().exchangeFluidJoints(FluidJointValues::Pressure, 1008);
        // The sub-lattice follows the main lattice's motion of this iteration.
        if (sub) subLatticeIteration(*sub, lattice);
        if (lattice.acousticEmission().active_) {
            lattice.acousticEmission().updateEvents();
            if (clock_.stepCount == 1 || clock_.stepCount % 10000 == 0)
                lattice.acousticEmission().updateMagnitudesAndFilter(minimumMagnitude);
        }
        clock_.mechanicalStepMs = double(mechanicalTimer.elapsed());
    };
    // The regime's repetition stops at a cancel itself and then places the
    // proppant of the step.
    if (simplified) {
        simplifiedLogic_.get()->repeatMechanicalSteps(iteration, dtStep, runControl());
        // The clusters' volumes after the step, for their flow-rate histories.
        lattice.perforationClusters().accumulateClusterStepVolumes(lattice, clusterFlowHistoriesNeeded());
    } else {
        iteration();
    }
}

} // namespace morvellattice
