// The time loop: set-up of a cycle, its steps and its end.

#include "cycle/ModelCycle.h"
#include "events/AEContainer.h"

#include "assembly/Global.h"

#include "core/IMPIDomain.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "core/ProgressReporter.h"
#include "cycle/FluidStepRun.h"
#include "cycle/SimulationOptions.h"
#include "decomposition/DomainCommGhost.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidJoint.h"
#include "fluid/JointBlocks.h"
#include "fluid/PumpingState.h"
#include "fluid/SimplifiedLogic.h"
#include "fluid/StagePumping.h"
#include "history/HistContainer.h"
#include "mechanics/CrackJointCoupling.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/HeatTransfer.h"
#include "mechanics/LawOfMotion.h"
#include "mechanics/SpringForceWorkers.h"
#include "mechanics/TimeStepAgreement.h"
#include "model/ModelData.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"
#include "sublattice/SubLatticeReach.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"
#include "worrin/ThreadPool.h"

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
// The imbalance is the whole network's, so that every process of a split
// run leaves at the pass one process leaves at.
void initialiseFlow(Global& model, FluidJoint& network, const double& convergenceFactor, bool mechanical) {
    Lattice& lattice = *model.L();
    model.run().fluidInitialised = true;
    if (mechanical) lattice.motion().resetNodeVelocities(lattice.nodeArray());
    ProgressReporter progress(QStringLiteral("Cycle: Fluid flow initialization"), 1.0, model.output());
    double residual = 1.0;
    for (int64_t pass = 1; convergenceFactor < 1.0; ++pass) {
        if (!model.runControl().pollEvents()) break;
        if (pass % 10 == 0) {
            residual = network.computeModelFlowImbalance();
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
void buildSplitGhostMaps(NodeArray& nodes, SpringList& springs, const std::vector<Clust*>& clusters,
                         FluidJoint* network, GridSB* grid, double subLatticeMargin, double mainMargin) {
    auto* comm = dynamic_cast<morvelxd::DomainCommGhost*>(defaultProcessCommunicator());
    if (!comm) throw Exception("A run split over processes cycles only with the ghost communicator");
    comm->setLattice(&nodes, &springs, &clusters);
    if (network)
        comm->setFluidNetwork(&network->joints(), &network->pipes());
    else
        comm->setFluidNetwork(nullptr, nullptr);
    comm->setSubLatticeGrid(grid);
    if (!comm->buildGhostMaps(grid ? &subLatticeMargin : nullptr, grid ? &mainMargin : nullptr))
        throw Exception("The ghost maps of the split run cannot be built: %1", comm->errorMessage());
}

// The options of a cycle (not its duration).
Global::CycleRecord recordOf(const SimulationOptions& o, bool matrixFlowOn, double convergence) {
    Global::CycleRecord r;
    r.mechanical = o.mechanical;
    r.elastic = o.elastic;
    r.preventMicroCracking = o.preventMicroCracking;
    r.reduceMatrixStiffness = o.reduceMatrixStiffness;
    r.fluid = o.fluid;
    r.approximatePressureGradient = o.approximatePressureGradient;
    r.thermal = o.thermal;
    r.matrixFlow = matrixFlowOn;
    r.fluidMode = o.fluidMode;
    r.stiffnessValue = o.stiffnessValue;
    r.equilibriumFrequency = o.equilibriumFrequency;
    r.mechanicalEquilibriumTime = o.mechanicalEquilibriumTime;
    r.fluidSteadyStateTime = o.fluidSteadyStateTime;
    r.equilibriumFluidTimeStepFactor = o.equilibriumFluidTimeStepFactor;
    r.convergenceFactor = convergence;
    return r;
}

// The rest of a fluid step after FluidStepRun::begin, with what the time
// loop does before the mechanical step: the sink and the trace.
class StepCompanion : public PassCompanion {
public:
    StepCompanion(ModelCycle& cycle, FluidStepRun& fluid, FluidJoint& network, const SimulationOptions& options,
                  double percentDone, double& dtStep)
        : cycle_(cycle), fluid_(fluid), network_(network), options_(options), percentDone_(percentDone),
          dtStep_(dtStep) {}
    void run() override {
        fluid_.subSteps();
        fluid_.finish(dtStep_);
        network_.sinkPostStep();
        cycle_.writeTrace(options_, percentDone_);
    }

private:
    ModelCycle& cycle_;
    FluidStepRun& fluid_;
    FluidJoint& network_;
    const SimulationOptions& options_;
    const double percentDone_;
    double& dtStep_;
};

} // namespace

bool ModelCycle::besideForcePass(bool fluid, const SimulationOptions& options, bool matrixFlow) const {
    if (!besideForcePassAllowed_.load(std::memory_order_relaxed)) return false;
    const morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    if (!fluid || !options.mechanical || !pool || pool->getNumberOfThreads() == 0) return false;
    // The sub-steps must read nothing the force pass writes and run no pass
    // on the pool: no thermal step or equilibrium, matrix flow, sub-lattice,
    // split run or simplified regime, and a network below the sizes from
    // which its passes take the pool.
    if (options.thermal || model_.thermal().thermalActive || matrixFlow || options.equilibriumFrequency > 0.0)
        return false;
    if (splitRun() || model_.isSubLatticeActive() || model_.simplifiedLogic().active) return false;
    const FluidJoint* network = model_.fluidNetwork();
    const uint64_t joints = uint64_t(network->joints().size()), pipes = uint64_t(network->pipes().size());
    return joints < std::min<uint64_t>(network->joints().serialBelow(), JointBlocks::serialBelow) &&
           pipes < std::min<uint64_t>(network->pipes().serialBelow(), JointBlocks::serialBelow);
}

void ModelCycle::cycle(RunControl& run, const double& convergenceFactor, bool matrixFlow,
                       const SimulationOptions& options) {
    model_.attachRunControl(run);
    if (model_.run().resultsFile) {
        if (model_.output()) model_.output()->warning(QStringLiteral("Cannot cycle a results file"));
        return;
    }
    Lattice* lattice = model_.L();
    if (!lattice) throw Exception("Global::cycle needs a lattice");
    // A split run exchanges the node sums and fluid-joint values of its
    // ghost copies between the phases.
    const bool split = splitRun();

    // ---- Set-up ----
    model_.fluid().implicitIterations = 0;
    model_.fluid().implicitRelativeChange = 0.0;
    model_.run().runFluidMode = options.fluidMode;
    model_.run().matrixFlow = matrixFlow;
    model_.run().simplifiedRegime = options.fluidMode == 1 ? 1 : 0;
    model_.run().runOptionFlags[0] = options.elastic && options.mechanical && !options.fluid && !options.thermal;
    model_.run().runOptionFlags[1] = options.preventMicroCracking;
    model_.run().runOptionFlags[2] = options.reduceMatrixStiffness;
    model_.run().runOptionValue = options.stiffnessValue;

    const bool simplified = options.fluidMode == 1 && options.fluid;
    FluidJoint* network = model_.fluidNetwork();
    const bool fluid = options.fluid && network;
    if (network)
        model_.simplifiedLogic().startCycle(simplified, options.approximatePressureGradient);
    else {
        model_.simplifiedLogic().active = false;
        model_.simplifiedLogic().approximatePressureGradient = options.approximatePressureGradient;
    }
    model_.setModelReady(true);

    if (options.duration == 0.0) return;
    if (split) {
        GridSB* grid = model_.isSubLatticeActive() ? &model_.subLattice()->grid() : nullptr;
        // The longest sub-lattice spring of any process (the negated
        // minimum is the maximum); every process passes here.
        double longestSub = grid ? -grid->longestContact() : 0.0;
        mpiMinInPlace(&longestSub, 1);
        buildSplitGhostMaps(lattice->nodeArray(), lattice->springs(), lattice->wells().clusters, network, grid,
                            std::max(model_.longestSpringLength(), -longestSub),
                            subLatticeMainMargin(model_.longestSpringLength(), -longestSub, model_.resolution()));
    }

    // A restored model goes on with the cycle its state was saved after
    // when this one runs with the same options: the cycle start below
    // changes nothing that the saved cycle's next step would not find.
    Global::CycleRecord thisCycle = recordOf(options, matrixFlow, convergenceFactor);
    const bool resume =
        model_.lastCycle().resume && model_.lastCycle().ran && model_.lastCycle().sameOptions(thisCycle);
    const double t0 = model_.clock().time;
    const double end = (resume && model_.lastCycle().reachedEnd ? model_.lastCycle().end : t0) + options.duration;
    // The cycle resumed goes on from its last regular sample: the record
    // the saved run closed with is not one the uninterrupted run takes.
    if (resume)
        if (HistContainer* h = model_.histories())
            h->dropClosingRecord(model_.clock().stepCount, model_.clock().time, model_.runControl());
    thisCycle.ran = true;
    thisCycle.end = end;
    model_.lastCycle() = thisCycle;

    model_.run().runStarted = true;
    run.cycleStarted(options.duration);

    if (!options.mechanical && !resume) lattice->motion().resetNodeVelocities(lattice->nodeArray());

    if (fluid) {
        // The joints' fluid at rest with the rock before its first flow.
        if (!model_.run().fluidInitialised) CrackJointCoupling::settleAtRest(*lattice, model_, simplified);
        if (!resume) {
            if (model_.fluid().allowApertureChange && model_.fluid().apertureCapMode == 2) updateClusterAverages();
            network->resetRateAccumulators();
            network->computeConductances();
            model_.runControl().exchangeFluidJoints(FluidJointValues::State, 1000);
            network->computeTimeStep();
        }
        if (onRankZero() && !resume) {
            std::printf("(Rank zero Only) Fluid initialization (Cycle). FTimeStep=%.14f FTimeStep1=%.14f "
                        "FBulkModUns= %.14f\n",
                        network->timeStep_, network->timeStep1_, network->compressibilityDiagnostic_);
            std::fflush(stdout);
        }
        FluidBHContainer* boreholes = model_.boreholeNetwork();
        if (boreholes && options.fluidMode == 0) {
            if (simplified)
                model_.run().injectionState = 2;
            else {
                if (model_.run().injectionState != 1) boreholes->pullClusterConcentrations();
                model_.run().injectionState = 1;
            }
        } else if (simplified) {
            model_.run().injectionState = 2;
        }
        if (!model_.run().fluidInitialised) initialiseFlow(model_, *network, convergenceFactor, options.mechanical);
    } else {
        model_.run().injectionState = 0;
    }

    if (!resume) {
        // A cycle the console engine continues after a stop counts its steps
        // on and interpolates its schedules from the stopped cycle's start.
        model_.clock().stepCount = options.continued ? options.stepsDone : 0;
        // The stage logic counts idle steps from this cycle's first step.
        model_.stagePumping().markCycleStart(model_.clock().time, int64_t(model_.clock().stepCount));
        if (options.continued) model_.pumping().cycleStartTime = options.startTime;
        model_.clock().sinceEquilibrium = 0.0;
    }

    double dtRef = 0.0;
    if (network) {
        const double mu = referenceViscosity(*network);
        if (fluid && model_.clock().carriedValue == 0.0 && mu > 0.0 && model_.fluid().fluidTimeStepFactor != 0.0)
            model_.clock().carriedValue = network->timeStep_ / (mu * model_.fluid().fluidTimeStepFactor);
        dtRef = model_.clock().carriedValue * mu;
        model_.fluid().fluidValues[3] = network->fluidTable_.current().viscosity;
    }

    // The smallest step the loop takes: a millionth of the lattice's stable
    // step, or of the cycle's duration where the lattice gives none.
    const bool latticeStep = model_.clock().computedTimeStep > 0.0;
    const double stepFloor = 1e-6 * (latticeStep ? model_.clock().computedTimeStep : options.duration);
    const char* stepFloorReference = latticeStep ? "the lattice's time step" : "the cycle's duration";

    double dtStep = 0.0;
    double& sinceEquilibrium = model_.clock().sinceEquilibrium;
    QElapsedTimer fluidTimer;
    QElapsedTimer mechanicalTimer;
    mechanics::synchronizeTimeSteps(model_.clock());

    // ---- Steps ----
    const HeatTransfer& heat = model_.heatTransfer();
    const ThermalEquilibrium equilibrium{options.equilibriumFrequency, options.mechanicalEquilibriumTime,
                                         options.fluidSteadyStateTime, options.equilibriumFluidTimeStepFactor,
                                         options.label};
    bool stopped = false;
    {
        // The loop pumps the driver's events once after every step: its
        // reports leave them to it.
        ProgressReporter progress(options.label, options.duration, model_.output(),
                                  ProgressReporter::Events::pumpedByLoop);
        // Events are pumped before the first step and after every step (the
        // loop's test changes nothing between the end of one step and the
        // start of the next).
        bool pumped = false;
        while (model_.clock().time < end) {
            if (!pumped && !run.pollEvents()) {
                stopped = true;
                break;
            }
            ++model_.clock().stepCount;
            progress.update(model_.clock().time - t0, QStringLiteral(" "));
            run.stepCountChanged(int(model_.clock().stepCount));
            lattice->forcePass().pruneLatencyLists(lattice->failures(), model_);

            dtStep = 0.0;
            if (besideForcePass(fluid, options, matrixFlow)) {
                // The fluid sub-steps, the sink and the trace on this thread
                // beside the force pass's springs that read nothing of them.
                FluidStepRun fluidRun(model_, fluidTimer);
                if (!fluidRun.begin(*this, dtRef, options.mechanical, matrixFlow, dtStep)) break;
                fluidRun.announceStep();
                dtStep = fluidRun.plannedStep();
                StepCompanion rest(*this, fluidRun, *network, options, progress.percent(), dtStep);
                mechanicalStep(dtStep, options.mechanical, fluid, mechanicalTimer, &rest);
            } else {
                if (!fluidStep(dtStep, dtRef, options.mechanical, fluid, matrixFlow, fluidTimer)) break;
                if (fluid) network->sinkPostStep();
                if (options.thermal) heat.thermalStep(model_, options.fluid);
                heat.thermalMechanicalEquilibrium(model_, *this, equilibrium, dtStep, dtRef, fluidTimer, matrixFlow,
                                                  mechanicalTimer, &progress, 1.0, sinceEquilibrium);
                writeTrace(options, progress.percent());
                mechanicalStep(dtStep, options.mechanical, fluid, mechanicalTimer);
            }

            // A step that does not advance the time would repeat for ever.
            if (!(model_.clock().timeStep > 0.0) || !std::isfinite(model_.clock().timeStep))
                throw Exception("Time step %1 s at step %2 of the cycle: the model time cannot advance",
                                model_.clock().timeStep, model_.clock().stepCount);
            // A fluid step that collapses (a fluid with next to no viscosity,
            // joints with no aperture) would take millions of steps to cross
            // what one lattice step crosses: stop rather than stall.
            if (model_.clock().timeStep < stepFloor)
                throw Exception("Time step %1 s at step %2 of the cycle is below a millionth of %3 (%4 s): the run "
                                "stops; check the fluids' viscosities and the joints' apertures",
                                model_.clock().timeStep, model_.clock().stepCount, stepFloorReference, stepFloor * 1e6);
            model_.clock().time += model_.clock().timeStep;
            if (options.mechanical)
                lattice->motion().calibrationState().applyPlatenVelocity(model_, lattice->nodeArray());
            if (model_.simplifiedLogic().active) lattice->forcePass().updateClusterVolumes(*lattice);
            if (HistContainer* h = model_.histories())
                h->sample(model_.clock().stepCount, false, model_.runControl(), &model_);
            if (!run.pollEvents()) {
                stopped = true;
                break;
            }
            pumped = true;
        }

        model_.lastCycle().reachedEnd = !(model_.clock().time < end);

        // ---- End ----
        // A cycle stopped before its end that a later run continues closes there.
        const bool closes = !(stopped && options.continuable && model_.clock().time < end);
        if (HistContainer* h = model_.histories(); h && closes)
            h->sample(model_.clock().stepCount, true, model_.runControl(), &model_);
        if (closes && model_.isMicroseismicityActive() && options.mechanical) {
            const ModelData* description = lattice->runSettings().modelData;
            lattice->acousticEmission().updateMagnitudesAndFilter(description ? description->microseismicityMinMagnitude
                                                                              : -5.0);
        }
        reportTimings(splitDomain());
    }
    QCoreApplication::processEvents();
    if (options.thermal && !(stopped && options.continuable && model_.clock().time < end))
        heat.thermalMechanicalEquilibrium(model_, *this, equilibrium, dtStep, dtRef, fluidTimer, matrixFlow,
                                          mechanicalTimer, nullptr, 0.99, sinceEquilibrium);
    if (onRankZero())
        qDebug().noquote() << QStringLiteral("DONE. Cycling time = %1  Step Count = %2\n")
                                  .arg(model_.clock().time, 0, 'g')
                                  .arg(model_.clock().stepCount, 0, 10);
    run.cycleCompleted();
}

} // namespace morvellattice
