#pragma once
// The tables of the library records at the head of a project file (rocks,
// fluids, pumping schedules with their rows, stage and cluster designs,
// cluster colours, conductivity curves with their points, the sequences of
// the simulation-sequence library with their injection phases). Each lists
// its items in the order the table writer writes them. The file holds the
// rocks, fluids, pumping schedules, cluster designs and conductivity curves
// in SI units; a field-unit model holds them in field units, converted by
// the items' units (convertTableUnits).

#include "project/RecordSchema.h"

#include "model/DesignRecords.h"

#include <QPair>
#include <QSet>

namespace morvellattice {

class ModelData;
struct ConductivityCurve;
struct FluidProperty;
struct InjectionSequence;
struct MaterialProperty;
struct SimSequence;

// A cluster colour with the cluster it colours (the table's key).
struct ClusterColorEntry {
    QString cluster;
    ClusterColor color;
};

using ConductivityPoint = QPair<double, double>; // (stress MPa, conductivity m3)
using WellStage = QPair<QString, QString>;       // (well name, stage name)

namespace schema {

const Schema<MaterialProperty>& rockItems();
const Schema<FluidProperty>& fluidItems();
// A schedule's own items; its rows are the groups whose name contains
// "Schedule".
const Schema<PumpingSchedule>& pumpingScheduleItems();
const Schema<InjectionRate>& scheduleRowItems();
// "name" is written only for a design of the empty name (an unnamed group
// reads as "group"); the box items fill resolutionDomain.
const Schema<StageDesign>& stageDesignItems();
const Schema<ClusterDesign>& clusterDesignItems();
const Schema<ClusterColorEntry>& clusterColorItems();
// A curve's concentration; its points are the groups whose name contains
// "stress vs conductivity".
const Schema<ConductivityCurve>& conductivityCurveItems();
const Schema<ConductivityPoint>& conductivityPointItems();
// The flags and numbers of a simulation sequence (library and page alike).
const Schema<SimSequence>& sequenceItems();
// The page's own item of a sequence: "description", its name (the
// library names a sequence by its group).
const Schema<SimSequence>& sequencePageItems();
// The items of an injection phase (library and page alike), with the two
// older forms of the flow type: "simplified toughness dominated regime
// flag" "yes" sets the simplified regime, "fluid flow type" 0 or 1 full
// flow and 2 the simplified regime (other codes change nothing).
const Schema<InjectionSequence>& injectionPhaseItems();
// A well-stage group of an injection phase of the page's sequences (the
// library's phases carry none).
const Schema<WellStage>& wellStageItems();

// Adds the item names of every table above (older names included).
void addTableItemNames(QSet<QString>& names);

// Converts the tables of model that the file holds in SI to field units
// (toField) or back, item by item by its unit.
void convertTableUnits(ModelData& model, bool toField);

} // namespace schema
} // namespace morvellattice
