// The thermal part of one step: heat advection in the fluid network and
// conduction through the rock.

#include "mechanics/HeatTransfer.h"

#include "assembly/Lattice.h"
#include "core/RunControl.h"
#include "fluid/FluidJoint.h"
#include "mechanics/ThermalStep.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "worrin/Timer.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

// Advances a thermal target time by one cycle step, then lets advection and conduction catch up
// with it in sub-steps of their own. The three times live in the lattice's statistics, so whatever
// a sub-step is too long to cover carries over to the next call. Advection runs first, so
// conduction starts from the joint temperatures it leaves.
void HeatTransfer::thermalStep(Global& model, bool fluid) const {
    Lattice& lattice = *model.L();
    FluidJoint* network = model.fluidNetwork();
    Global::Clock& clock = model.clock();
    RunControl& run = model.runControl();
    // stepClocks: [1] conduction step, [2] thermal target time, [3] time
    // covered by conduction steps, [4] time covered by advection steps.
    double& target = lattice.statistics().stepClocks[2];
    double& conducted = lattice.statistics().stepClocks[3];
    double& advected = lattice.statistics().stepClocks[4];

    double dc = lattice.statistics().stepClocks[1];
    if (network) dc = std::min(dc, network->advectionTimeStep_);
    // Negated so that a NaN fails too; a zero step would keep the catch-up loop below from ever
    // ending.
    if (!(dc > 0.0) || !std::isfinite(dc))
        throw Exception("Thermal step %1 s at step %2 of the cycle: the thermal time cannot advance", dc,
                        clock.stepCount);

    int32_t levels = 0;
    if (network) {
        morvel::ScopedTimer timer("Thermal cycle");
        double step = dc;
        if (fluid)
            step = clock.timeStep;
        else
            clock.timeStep = dc;
        target += step;
        const ModelData* description = lattice.runSettings().modelData;
        const bool multistepping = description && description->thermalMultisteppingActive;
        if (multistepping) {
            if (clock.stepCount == 1) network->assignStepLevels();
            if (!network->jointLevels_.empty()) levels = std::max(network->jointLevels_.rbegin()->first, 0);
        }
        // With multistepping one pass runs even when the lag is shorter than dc, so advected may
        // run ahead of target.
        if (multistepping || dc <= target - advected) {
            do {
                setInjectedFluidTemperature(lattice, model.thermal().injectedFluidTemperature);
                // Advection reads the upstream joint's temperature, a
                // ghost's too: each pass starts from the owners' current ones.
                run.exchangeFluidJoints(FluidJointValues::Temperature, 1020);
                network->advectHeat();
                run.exchangeFluidJoints(FluidJointValues::Temperature, 1020);
                network->exchangeHeat();
                advected += dc;
                if (!run.pollEvents()) break;
            } while (dc <= target - advected);
        }
    } else {
        clock.timeStep = dc;
        target += dc;
    }

    // Conduction waits for every 2^levels-th step: levels = 2 lets steps 4, 8, 12 through. The cap
    // of 30 keeps the shift inside 32 bits. Skipped time stays in target - conducted.
    if (clock.stepCount % (uint32_t(1) << std::min(levels, 30)) != 0) return;
    const double conduction = lattice.statistics().stepClocks[1];
    double dh = conduction;
    const int32_t advectionSteps = model.thermal().advectionSteps;
    // Shortens the conduction step to at most advectionSteps advection steps: dc = 0.5 s, 8 steps
    // and conduction = 10 s give dh = 4 s, so a lag of 9 s takes two sub-steps and leaves 1 s.
    if (network && advectionSteps > 0 && dc * advectionSteps < conduction) dh = dc * advectionSteps;
    if (!(dh > 0.0)) return;
    while (dh <= target - conducted) {
        lattice.thermalStep().thermalStep(lattice.springs(), lattice.nodeArray(), lattice.runSettings(),
                                          lattice.forcePass(), lattice.runControl(), dh);
        conducted += dh;
        if (!run.pollEvents()) break;
    }
}

} // namespace morvellattice
