#pragma once
// Model initialisation, the model build recipe: turns a model description
// into a ready model, stage by stage (ModelBuild.cpp; the stages of the
// other subsystems are the entry points of assembly/ModelBuildStages.h).
// Works on the model it is handed.

#include <QString>
#include <vector>

namespace morvellattice {

class Global;
class ModelData;
class RunControl;
struct InitializationReport;
struct ResolutionSpecification;

class ModelBuild {
public:
    explicit ModelBuild(Global& model) : model_(model) {}

    // Global::initialize: builds the model from its description under run
    // (attached to the model from now on); returns a null text.
    QString initialize(RunControl& run, ModelData* model, bool calibrationMode, const QString& programDirectory,
                       const std::vector<ResolutionSpecification>& resolutions, bool skipSubLattice);
    // Global::initialize with a stage report (may be null;
    // assembly/InitializationReport.h). Steps and conversions: ModelBuild.cpp. A
    // cancel seen before the lattice is created, or once its springs exist,
    // returns the null text at once and leaves the model as far as it got (no
    // lattice; a lattice without joint sets, spring set-up, fluid network or
    // stages) with its exclusion regions and the wait notice up: the caller
    // knows its cancel and resets the model. A cancel inside a generation stage
    // ends it with InterruptException "Cancel by user". Every other failure is
    // an Exception (StageUnavailable for a stage whose subsystem is not in this
    // build).
    QString initialize(RunControl& run, ModelData* model, bool calibrationMode, const QString& programDirectory,
                       const std::vector<ResolutionSpecification>& resolutions, bool skipSubLattice,
                       InitializationReport* report);
    // Global::copyRunParameters: copies the model's run parameters into the
    // records and the simplified-logic record, converted once to SI; "allow
    // aperture change" only when keepApertureFlag is false.
    void copyRunParameters(const ModelData& model, bool calibrationMode, bool keepApertureFlag);
    // Global::applySpringModelProperties: spring-model properties 1..5 = spring
    // properties 1, 2, 3, the anisotropy coefficient and the resolution, when
    // the model's spring model is loaded; nothing otherwise.
    void applySpringModelProperties(const ModelData& model);
    // Global::addSegmentResolutionDomains: appends a cylinder domain along every
    // cluster segment whose own resolution is finer than the model's.
    void addSegmentResolutionDomains(const ModelData& model, std::vector<ResolutionSpecification>& resolutions) const;
    // Global::setupFluidNetwork: fluid network, fluid table, fluid elements,
    // fluid resolution and cavitation pressure, flow-calibration table.
    void setupFluidNetwork(ModelData& model);
    // Global::setupHistories: node histories and the histories of the model's
    // definitions: one column per definition (a placeholder where a definition
    // adds none).
    void setupHistories(ModelData& model);
    // Global::computeReferenceMinimumStress: the model's
    // mechanics().referenceMinimumStress, the lowest principal stress above the
    // model's override value (Pa), lowered by stressed seams that hold a
    // borehole vertex.
    void computeReferenceMinimumStress(const ModelData& model);

private:
    Global& model_;
};

} // namespace morvellattice
