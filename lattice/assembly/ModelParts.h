#pragma once
// The model's own parts, made and reached where their classes are complete.
// Global holds each part through a forward-declared OwnedPart; the functions
// here are defined in the part's own folder (named beside each), so that
// Global's constructor and its read interface need no header above this
// folder.

#include "core/OwnedPart.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace morvellattice {

class FluidBHContainer;
class FluidJoint;
class Global;
class Grid;
class HeatTransfer;
class HistContainer;
class IGrid;
class Lattice;
class IHistoryContainer;
class ModelData;
class Pipe;
struct InjectionRate;
struct PumpingState;
struct StageRecord;
class StagePumping;
struct SimplifiedLogic;
struct ThermalSettings;

// Each fills part with a new, empty part of its kind (the simplified regime
// bound to model).
void createPart(OwnedPart<HistContainer, IHistoryContainer>& part); // history/HistContainer.cpp
void createPart(OwnedPart<Grid, IGrid>& part);                      // zones/ZoneGrids.cpp
void createPart(OwnedPart<StagePumping>& part);                     // fluid/StagePumping.cpp
void createPart(OwnedPart<SimplifiedLogic>& part, Global& model);   // fluid/SimplifiedLogic.cpp
void createPart(OwnedPart<HeatTransfer, ThermalSettings>& part);    // mechanics/HeatTransfer.cpp

// ---- Fluid and borehole networks, simplified regime
// (fluid/ModelFluidParts.cpp) ----
namespace fluidnetwork {
// Global::resetPressure on network: FluidJoint::setPressureByElevation
// with applyGradient, else FluidJoint::setUniformPressure; returns their
// report.
QString resetPressure(FluidJoint& network, bool fieldUnits, bool applyGradient, bool blend, unsigned nodeSelection,
                      bool initializeMatrixFlow, const QString& jointLabels, const double& gradient,
                      const double& uniform, const double& blendFactor, const double& elevation);
// Adds network's pipes with an id (ThingID) to index, each group in list
// order (Global::pipeIndex).
void indexPipes(const FluidJoint& network, std::map<uint64_t, std::vector<Pipe*>>& index);
// The borehole network's confined proppant modulus (Pa) and proppant
// particle density (kg/m3).
double confinedModulus(const FluidBHContainer& boreholes);
double particleDensity(const FluidBHContainer& boreholes);
// FluidJoint::computeAdvectionTimeStep.
void computeAdvectionTimeStep(FluidJoint& network, double factor);
// logic.maxMechanicalSteps := steps toward zero, kept inside int32 (NaN 0).
void setSimplifiedMaxMechanicalSteps(SimplifiedLogic& logic, double steps);
void setSimplifiedRelaxationFactor(SimplifiedLogic& logic, double factor);
// FluidBHContainer::selectConductivityTable.
void selectConductivityTable(FluidBHContainer& boreholes, const QString& name, const ModelData& model);
// With the model's fixed-pressure sink: its threshold pressure in SI and,
// while the sink joints' mean pressure is below it, the one line telling
// so; otherwise FluidJoint::activateSink's lines.
QStringList initializeSink(FluidJoint& network, const ModelData* model);
} // namespace fluidnetwork

// ---- Stage pumping (fluid/StagePumping.cpp) ----
namespace pumping {
// StagePumping::stages, state and the well's rows of its schedule: what
// Global::stages, pumping and scheduleRows read.
std::vector<StageRecord>& stages(StagePumping& part);
PumpingState& state(StagePumping& part);
const std::vector<InjectionRate>& scheduleRows(const StagePumping& part, size_t well);
} // namespace pumping

// ---- Histories (history/HistContainer.cpp) ----
namespace history {
// HistContainer::sinkValuesNeeded, clusterFlowNeeded.
bool sinkValuesNeeded(const HistContainer& histories);
bool clusterFlowNeeded(const HistContainer& histories);
} // namespace history

// ---- Mechanical time step (cycle/CriticalTimeStep.cpp) ----
namespace timestep {
// MechanicalTimeStep::accumulateSpringGeometry of lattice: the critical
// time step of its springs (s).
double criticalTimeStep(Lattice& lattice, const Global& model);
} // namespace timestep

// ---- Zone grids (zones/ZoneGrids.cpp) ----
namespace zones {
// Builds grid as model's zone grid from description, cell edge edge (m),
// and checks it.
void buildModelGrid(Grid& grid, Global& model, const ModelData& description, double edge);
} // namespace zones

} // namespace morvellattice
