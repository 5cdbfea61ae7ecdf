// The time loop: set-up of a cycle, its steps and its end.

#include "assembly/Global.h"

#include "core/IMPIDomain.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "core/ProgressReporter.h"
#include "cycle/SimulationOptions.h"
#include "decomposition/DomainCommGhost.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidJoint.h"
#include "fluid/PumpingState.h"
#include "fluid/SimplifiedLogic.h"
#include "history/HistContainer.h"
#include "mechanics/HeatTransfer.h"
#include "model/ModelData.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"
#include "sublattice/SubLatticeReach.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace morvellattice {

namespace {

bool onRankZero() {
    const morvelxd::IMPIDomain* domain = splitDomain();
    return !domain || domain->getRank() == 0;
}

// The fluid record whose viscosity scales the reference step: the current
// fluid, the base fluid in two-fluid mode; its lower bound viscosity when
// it is not Newtonian (behaviour index other than 1).
double referenceViscosity(const FluidJoint& network) {
    const FluidTable& table = network.fluidTable_;
    const FluidRecord& r = table.singleFluid() ? table.current() : table.baseFluid();
    return r.behaviorIndex == 1.0 ? r.viscosity : r.lowerViscosity;
}

// Fluid flow initialisation, once per model: the flow passes repeat until
// the imbalance of the fixed-pressure joints' flows, refreshed every tenth
// pass, is at most the convergence factor (a factor of 1 or more: none).
void initialiseFlow(Global& model, FluidJoint& network, const double& convergenceFactor, bool mechanical) {
    Lattice& lattice = *model.L();
    model.run().fluidInitialised = true;
    if (mechanical) lattice.resetNodeVelocities();
    ProgressReporter progress(QStringLiteral("Cycle: Fluid flow initialization"), 1.0, model.output());
    double residual = 1.0;
    for (int64_t pass = 1; convergenceFactor < 1.0; ++pass) {
        if (!model.runControl().pollEvents()) break;
        if (pass % 10 == 0) {
            residual = network.computeFlowTotals();
            progress.update(1.0 - (convergenceFactor + residual));
        }
        network.computeFlowRates(true, false);
        model.runControl().exchangeFluidJoints(FluidJointValues::State, 1001);
        network.updatePressures(FluidJoint::StepOptions(), false, true, false);
        if (!(residual > convergenceFactor)) break;
    }
}

// A split run's ghost maps follow the lattice as the cycle finds it: the
// node exchange from its boundary springs, the fluid-joint maps from the
// network; with an active sub-lattice (grid) also the lattice nodes it
// follows (within mainMargin of the box, as the restore kept them) and the
// sub-lattice maps from the zones' springs.
// Collective; a refusal ends the cycle on every rank.
void buildSplitGhostMaps(Lattice& lattice, FluidJoint* network, GridSB* grid, double subLatticeMargin,
                         double mainMargin) {
    auto* comm = dynamic_cast<morvelxd::DomainCommGhost*>(defaultProcessCommunicator());
    if (!comm) throw Exception("A run split over processes cycles only with the ghost communicator");
    comm->setLattice(&lattice.stores().nodes, &lattice.stores().springs, &lattice.wells().clusters);
    if (network)
        comm->setFluidNetwork(&network->fjoints_, &network->pipes_);
    else
        comm->setFluidNetwork(nullptr, nullptr);
    comm->setSubLatticeGrid(grid);
    if (!comm->buildGhostMaps(grid ? &subLatticeMargin : nullptr, grid ? &mainMargin : nullptr))
        throw Exception("The ghost maps of the split run cannot be built: %1", comm->errorMessage());
}

} // namespace

void Global::CycleRecord::take(const SimulationOptions& o, bool matrixFlowOn, double convergence) {
    mechanical = o.mechanical;
    elastic = o.elastic;
    preventMicroCracking = o.preventMicroCracking;
    reduceMatrixStiffness = o.reduceMatrixStiffness;
    fluid = o.fluid;
    approximatePressureGradient = o.approximatePressureGradient;
    thermal = o.thermal;
    matrixFlow = matrixFlowOn;
    fluidMode = o.fluidMode;
    stiffnessValue = o.stiffnessValue;
    equilibriumFrequency = o.equilibriumFrequency;
    mechanicalEquilibriumTime = o.mechanicalEquilibriumTime;
    fluidSteadyStateTime = o.fluidSteadyStateTime;
    equilibriumFluidTimeStepFactor = o.equilibriumFluidTimeStepFactor;
    convergenceFactor = convergence;
}

bool Global::CycleRecord::sameOptions(const CycleRecord& o) const {
    return mechanical == o.mechanical && elastic == o.elastic && preventMicroCracking == o.preventMicroCracking &&
           reduceMatrixStiffness == o.reduceMatrixStiffness && fluid == o.fluid &&
           approximatePressureGradient == o.approximatePressureGradient && thermal == o.thermal &&
           matrixFlow == o.matrixFlow && fluidMode == o.fluidMode && stiffnessValue == o.stiffnessValue &&
           equilibriumFrequency == o.equilibriumFrequency && mechanicalEquilibriumTime == o.mechanicalEquilibriumTime &&
           fluidSteadyStateTime == o.fluidSteadyStateTime &&
           equilibriumFluidTimeStepFactor == o.equilibriumFluidTimeStepFactor &&
           convergenceFactor == o.convergenceFactor;
}

void Global::cycle(RunControl& run, const double& convergenceFactor, bool matrixFlow,
                   const SimulationOptions& options) {
    attachRunControl(run);
    if (run_.resultsFile) {
        if (output_) output_->warning(QStringLiteral("Cannot cycle a results file"));
        return;
    }
    Lattice* lattice = L();
    if (!lattice) throw Exception("Global::cycle needs a lattice");
    // A split run exchanges the node sums and fluid-joint values of its
    // ghost copies between the phases.
    const bool split = splitRun();

    // ---- Set-up ----
    fluidSettings_.implicitIterations = 0;
    fluidSettings_.implicitRelativeChange = 0.0;
    run_.runFluidMode = options.fluidMode;
    run_.matrixFlow = matrixFlow;
    run_.simplifiedRegime = options.fluidMode == 1 ? 1 : 0;
    run_.runOptionFlags[0] = options.elastic && options.mechanical && !options.fluid && !options.thermal;
    run_.runOptionFlags[1] = options.preventMicroCracking;
    run_.runOptionFlags[2] = options.reduceMatrixStiffness;
    run_.runOptionValue = options.stiffnessValue;

    const bool simplified = options.fluidMode == 1 && options.fluid;
    FluidJoint* network = fluidNetwork();
    const bool fluid = options.fluid && network;
    if (network)
        simplifiedLogic_.get()->startCycle(simplified, options.approximatePressureGradient);
    else {
        simplifiedLogic_.get()->active = false;
        simplifiedLogic_.get()->approximatePressureGradient = options.approximatePressureGradient;
    }
    modelReady_ = true;

    if (options.duration == 0.0) return;
    if (split) {
        GridSB* grid = isSubLatticeActive() ? &subLattice()->grid() : nullptr;
        // The longest sub-lattice spring of any process (the negated
        // minimum is the maximum); every process passes here.
        double longestSub = grid ? -grid->longestContact() : 0.0;
        mpiMinInPlace(&longestSub, 1);
        buildSplitGhostMaps(*lattice, network, grid, std::max(longestSpringLength(), -longestSub),
                            subLatticeMainMargin(longestSpringLength(), -longestSub, resolution()));
    }

    // A restored model goes on with the cycle its state was saved after
    // when this one runs with the same options: the cycle start below
    // changes nothing that the saved cycle's next step would not find.
    CycleRecord thisCycle;
    thisCycle.take(options, matrixFlow, convergenceFactor);
    const bool resume = lastCycle_.resume && lastCycle_.ran && lastCycle_.sameOptions(thisCycle);
    const double t0 = clock_.time;
    const double end = (resume && lastCycle_.reachedEnd ? lastCycle_.end : t0) + options.duration;
    thisCycle.ran = true;
    thisCycle.end = end;
    lastCycle_ = thisCycle;

    run_.runStarted = true;
    run.cycleStarted(options.duration);

    if (!options.mechanical && !resume) lattice->resetNodeVelocities();

    if (fluid) {
        if (!resume) {
            if (fluidSettings_.allowApertureChange && fluidSettings_.apertureCapMode == 2) updateClusterAverages();
            network->resetRateAccumulators();
            network->computeConductances();
            runControl().exchangeFluidJoints(FluidJointValues::State, 1000);
            network->computeTimeStep();
        }
        if (onRankZero() && !resume) {
            std::printf("(Rank zero Only) Fluid initialization (Cycle). FTimeStep=%.14f FTimeStep1=%.14f "
                        "FBulkModUns= %.14f\n",
                        network->timeStep_, network->timeStep1_, network->compressibilityDiagnostic_);
            std::fflush(stdout);
        }
        FluidBHContainer* boreholes = boreholeNetwork();
        if (boreholes && options.fluidMode == 0) {
            if (simplified)
                run_.injectionState = 2;
            else {
                if (run_.injectionState != 1) boreholes->pullClusterConcentrations();
                run_.injectionState = 1;
            }
        } else if (simplified) {
            run_.injectionState = 2;
        }
        if (!run_.fluidInitialised) initialiseFlow(*this, *network, convergenceFactor, options.mechanical);
    } else {
        run_.injectionState = 0;
    }

    if (!resume) {
        // A cycle the console engine continues after a stop counts its steps
        // on and interpolates its schedules from the stopped cycle's start.
        clock_.stepCount = options.continued ? options.stepsDone : 0;
        // The stage logic counts idle steps from this cycle's first step.
        markCycleStart();
        if (options.continued) pumping().cycleStartTime = options.startTime;
        clock_.sinceEquilibrium = 0.0;
    }

    double dtRef = 0.0;
    if (network) {
        const double mu = referenceViscosity(*network);
        if (fluid && clock_.carriedValue == 0.0 && mu > 0.0 && fluidSettings_.fluidTimeStepFactor != 0.0)
            clock_.carriedValue = network->timeStep_ / (mu * fluidSettings_.fluidTimeStepFactor);
        dtRef = clock_.carriedValue * mu;
        fluidSettings_.fluidValues[3] = network->fluidTable_.current().viscosity;
    }

    double dtStep = 0.0;
    double& sinceEquilibrium = clock_.sinceEquilibrium;
    QElapsedTimer fluidTimer;
    QElapsedTimer mechanicalTimer;
    synchronizeTimeSteps();

    // ---- Steps ----
    const HeatTransfer& heat = heatTransfer();
    const ThermalEquilibrium equilibrium{options.equilibriumFrequency, options.mechanicalEquilibriumTime,
                                         options.fluidSteadyStateTime, options.equilibriumFluidTimeStepFactor,
                                         options.label};
    bool stopped = false;
    {
        ProgressReporter progress(options.label, options.duration, output_);
        while (clock_.time < end) {
            if (!run.pollEvents()) {
                stopped = true;
                break;
            }
            ++clock_.stepCount;
            progress.update(clock_.time - t0, QStringLiteral(" "));
            run.stepCountChanged(int(clock_.stepCount));
            lattice->pruneLatencyLists(*this);

            dtStep = 0.0;
            if (!fluidStep(dtStep, dtRef, options.mechanical, fluid, matrixFlow, fluidTimer)) break;
            if (fluid) network->sinkPostStep();
            if (options.thermal) heat.thermalStep(*this, options.fluid);
            heat.thermalMechanicalEquilibrium(*this, equilibrium, dtStep, dtRef, fluidTimer, matrixFlow,
                                              mechanicalTimer, &progress, 1.0, sinceEquilibrium);
            writeTrace(options, progress.percent());
            mechanicalStep(dtStep, options.mechanical, fluid, mechanicalTimer);

            // A step that does not advance the time would repeat for ever.
            if (!(clock_.timeStep > 0.0) || !std::isfinite(clock_.timeStep))
                throw Exception("Time step %1 s at step %2 of the cycle: the model time cannot advance",
                                clock_.timeStep, clock_.stepCount);
            clock_.time += clock_.timeStep;
            if (options.mechanical) lattice->calibrationState().applyPlatenVelocity(*this, *lattice);
            if (simplifiedLogic_.get()->active) lattice->updateClusterVolumes();
            if (HistContainer* h = histories()) h->sample(clock_.stepCount, false, runControl());
            if (!run.pollEvents()) {
                stopped = true;
                break;
            }
        }

        lastCycle_.reachedEnd = !(clock_.time < end);

        // ---- End ----
        // A cycle stopped before its end that a later run continues closes there.
        const bool closes = !(stopped && options.continuable && clock_.time < end);
        if (HistContainer* h = histories(); h && closes) h->sample(clock_.stepCount, true, runControl());
        if (closes && isMicroseismicityActive() && options.mechanical) {
            const ModelData* description = lattice->runSettings().modelData;
            lattice->acousticEmission().updateMagnitudesAndFilter(description ? description->microseismicityMinMagnitude
                                                                              : -5.0);
        }
        reportTimings(splitDomain());
    }
    QCoreApplication::processEvents();
    if (options.thermal && !(stopped && options.continuable && clock_.time < end))
        heat.thermalMechanicalEquilibrium(*this, equilibrium, dtStep, dtRef, fluidTimer, matrixFlow, mechanicalTimer,
                                          nullptr, 0.99, sinceEquilibrium);
    if (onRankZero())
        qDebug().noquote() << QStringLiteral("DONE. Cycling time = %1  Step Count = %2\n")
                                  .arg(clock_.time, 0, 'g')
                                  .arg(clock_.stepCount, 0, 10);
    run.cycleCompleted();
}

} // namespace morvellattice
