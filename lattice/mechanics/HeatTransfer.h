#pragma once
// Heat in the model: the lattice's thermal set-up (initial, fixed-face and
// borehole-wall temperatures, the conduction time step), the injected
// fluid's temperature and the thermal part of each cycle step with the
// periodic thermal-mechanical equilibrium. Owned by the model (Global);
// every call is handed the parts of the model it works on. The rock
// conduction sub-step itself is the lattice's ThermalStep (ThermalStep.h),
// the fluid joints' advection FluidJoint::advectHeat.

#include "assembly/Global.h"
#include "core/ICycleSteps.h"
#include "core/ThermalSettings.h"

#include <QString>
#include <QStringList>

class QElapsedTimer;

namespace morvellattice {

class FaceConditions;
class FluidJoint;
class ILattice;
struct LatticeRunSettings;
struct LatticeStatistics;
class NodeArray;
class SpringList;
class Lattice;
class ModelData;
class ProgressReporter;
class RunControl;
class SpringBucket;

// What one thermal-mechanical equilibrium reads of the run's options.
struct ThermalEquilibrium {
    double frequency = 0.0;            // simulated time between equilibria; 0 never
    double mechanicalTime = 0.0;       // mechanical-only cycling per equilibrium
    double fluidSteadyStateTime = 0.0; // fluid-only cycling per equilibrium
    double fluidTimeStepFactor = 1.0;  // fluid time-step factor while cycling to steady state
    QString label;                     // progress text of the run
};

// The part holds the model's thermal settings (its base record, which the
// model reads as Global::thermal).
class HeatTransfer : public ThermalSettings {
public:
    // Lattice::initializeTemperatures: every own spring of springList gets
    //   T = initial rock temperature (+ (elevation - z) x gradient with the
    // rock gradient, z the midpoint's); its fluid joint gets the initial fluid
    // temperature the same way from its own elevation. Field units:
    // (F - 32) / 1.8, ft x 0.3048, F/ft / 0.3048 / 1.8. Exception without
    // model description.
    void initializeTemperatures(const NodeArray& nodeArray, SpringList& springList, const ModelData* model) const;
    // Lattice::applyFaceTemperatures: with "roller far field boundary" every
    // face whose temperature is fixed, North to Bottom, gets its value (F
    // converted to C in field units) through the lattice's face conditions
    // (FaceConditions::applyFaceValue over its nodes and springs, run its
    // run settings) in mode 0. Exception without model description.
    void applyFaceTemperatures(const FaceConditions& faces, const NodeArray& nodeArray, const SpringList& springList,
                               const LatticeRunSettings& run, const ModelData* model) const;
    // Lattice::computeConductionTimestep: the lattice's conduction time step
    // (statistics.stepClocks[1], s), the minimum over own springs of
    //   0.25 L ((C1 + C2) s^3 / 2) / ((lambda1 + lambda2) s^2 / 2),
    // C the heat capacity and lambda the conductivity terms of the end
    // materials, s the mean end size factor, divided by 1.2. The minimum
    // starts from 1e20, or with a fluid network from its time step x
    // fluidStepsPerConduction ("Max. number of fluid flow steps per
    // conduction step") when that product is positive. Springs with
    // coincident ends or without conductance give no bound. Exception for an
    // end material without lattice record.
    void computeConductionTimestep(const NodeArray& nodeArray, const SpringList& springList,
                                   const LatticeRunSettings& run, LatticeStatistics& statistics,
                                   const FluidJoint* network, double fluidStepsPerConduction) const;
    // Lattice::setInjectedFluidTemperature: temperature (C) on every fluid
    // joint of both joint lists of every cluster of lattice; in a split run
    // only on the joints this process owns.
    void setInjectedFluidTemperature(const ILattice& lattice, double temperature) const;
    // Lattice::setSegmentTemperatures (ILattice slot 46): the table's entries,
    // "Loose" or a temperature in the description's unit, set on the wells'
    // segments in order; then the lattice springs at the cavity wall
    // (an end with node state bit 24) within a segment's radius are fixed
    // at its temperature (C) or let loose: the springs of cells (the
    // lattice's spring cells; none when null), their ends' states read from
    // nodes; run polled and output given progress (may be null). model (may
    // be null) maps wells in global coordinates and is not ready meanwhile.
    // Exception without description or for an entry that is neither.
    static void setSegmentTemperatures(SpringBucket* cells, const NodeArray& nodes, RunControl& run,
                                       morvel::IKernelOutput* output, Global* model, ModelData* description,
                                       const QStringList& segmentTemperatures);

    // Global::thermalStep: heat advection in model's fluid network and
    // conduction through its lattice for one cycle step; fluid: the step
    // has a fluid part (its time step stands, else the thermal step sets it).
    // Exception when the thermal time cannot advance.
    void thermalStep(Global& model, bool fluid) const;
    // Global::thermalMechanicalEquilibrium: mechanical-only, then
    // fluid-only cycling of model by its time loop's steps once
    // options.frequency x factor of simulated time has passed since the
    // last equilibrium (sinceLast). False when a cancel ended it.
    bool thermalMechanicalEquilibrium(Global& model, ICycleSteps& steps, const ThermalEquilibrium& options,
                                      double& dtStep, const double& dtRef, QElapsedTimer& fluidTimer, bool matrixFlow,
                                      QElapsedTimer& mechanicalTimer, ProgressReporter* cycleProgress,
                                      const double& factor, double& sinceLast) const;
};

} // namespace morvellattice
