#pragma once
// The tables of a batch step of the page "batch simulation": the step's
// own items, its lattice reset and its post-processing (the last shared
// with the output page of a parametric study); and the table of a
// fracture network of the parametric setup page and of a stage placement of
// a stage-design set (the setup page's and its merge file's "stage design
// group"); and of the page "parametric study run". The page reader reads a
// step group's children through them, the page writer sets each template
// item they name. The page keeps its rules across items: the reset type
// derived from older items, the defaults a step takes from the model, the
// post-processing grid box read apart (DataBase::readPostProcessItem) and
// the resolution domains, numbered copies of the template's.

#include "project/RecordSchema.h"

#include <QSet>

namespace morvellattice {

class BatchSimulation;
class BatchSimulationData;
class Param0BoreholeStageDesign;
class Param0SimSequence;
class Param0StageDesign;
class ParametricStudyRun;
class ParamDfn;
class ParamFluid;
class ParamMaterial;
class ParamStress;
struct PostProcess;
struct ResetLattice;

namespace schema {

// The page's own items: the saved-files folder and base name (its steps,
// one group "batch" each, are the page's).
const Schema<BatchSimulation>& batchPageItems();
const Schema<BatchSimulationData>& batchStepItems();
const Schema<ResetLattice>& resetItems();
const Schema<PostProcess>& postProcessItems();

// A fracture network of the parametric setup page (its DFN groups).
const Schema<ParamDfn>& paramDfnItems();
// A varied rock and a varied fluid of the parametric setup page: each
// varied value's standard deviation and distribution name (the nominal
// value is the model's).
const Schema<ParamMaterial>& paramMaterialItems();
const Schema<ParamFluid>& paramFluidItems();
// A varied stress of the parametric setup page; its principal stresses
// "Sigma1" to "Sigma3" (magnitude, spread, gradient) are the page's, which
// also gives every distribution the group's distribution name.
const Schema<ParamStress>& paramStressItems();
// A stage-design set and a simulation-sequence set of the parametric setup
// page and of their merge files: the set's "file id" (its placements and
// its sequences are the page's).
const Schema<Param0StageDesign>& stageDesignSetItems();
const Schema<Param0SimSequence>& sequenceSetItems();
// A stage placement: the well, the stage, its design and the measured depth
// of its top.
const Schema<Param0BoreholeStageDesign>& stagePlacementItems();
// The page "parametric study run": the refresh interval is held to
// 15..300 s, the domain partitioning ("x,y,z") truncated toward zero to
// whole numbers in the int range (non-finite: 0).
const Schema<ParametricStudyRun>& studyRunItems();

// Adds the item names of the tables above (older names included).
void addBatchItemNames(QSet<QString>& names);

} // namespace schema
} // namespace morvellattice
