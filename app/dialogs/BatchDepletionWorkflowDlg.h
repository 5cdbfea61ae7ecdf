#pragma once
// "Depletion Workflow Dialog": up to seven batch steps of a depletion
// pre-processing workflow (aperture import, proppant-concentration import,
// depletion pore pressure from a grid file with an optional pressure reset,
// each with its equilibrations, and a reset of the clock), inserted as one
// block before a chosen step of the batch on OK. The steps are ordinary
// batch steps named by their task; values stay in the model's unit system.

#include <QDialog>

#include <memory>

namespace morvellattice {
class BatchSimulation;
class BatchSimulationData;
class ModelData;
} // namespace morvellattice
namespace Ui {
class BatchDepletionWorkflowDlgClass;
}

class BatchDepletionWorkflowDlg : public QDialog {
    Q_OBJECT

public:
    // model and batch outlive the dialog; the model is only read.
    BatchDepletionWorkflowDlg(bool fieldUnits, morvellattice::ModelData* modelData,
                              morvellattice::BatchSimulation* batchSimulation, QWidget* parent = nullptr);
    ~BatchDepletionWorkflowDlg() override;

private:
    void enableImportAperture(bool on);
    void browseAperture();
    void enableApertureElasticFlag(bool on);
    void enableApertureMechFlag(bool on);
    void enableApertureSaveStates(bool on);
    void enableImportPropConc(bool on);
    void browsePropConc();
    void enablePropConcElasticFlag(bool on);
    void enablePropConcMechFlag(bool on);
    void enablePropConcSaveStates(bool on);
    void enableImportDepletionFile(bool on);
    void enableDeplElasticFlag(bool on);
    void enableDeplMechFlag(bool on);
    void enableDeplSaveStates(bool on);
    void browseDepletionGeometryFile();
    void browseDepletionPorePressureFile();
    void enableResetPressure(bool on);
    void enableResetSimTime(bool on);
    void buildWorkflow();

private:
    // One page's controls, so the two import pages and the equilibration
    // blocks of all three pages share their code.
    struct ImportPage;
    struct SimulationPage;

    ImportPage importPage(int page) const;
    SimulationPage simulationPage(int page) const;

    // Each fills a fresh step; false after its message was shown.
    bool fillImportApertureStep(morvellattice::BatchSimulationData& step);
    bool fillApertureMechStep(morvellattice::BatchSimulationData& step);
    bool fillImportPropConcStep(morvellattice::BatchSimulationData& step);
    bool fillPropConcMechStep(morvellattice::BatchSimulationData& step);
    bool fillImportDepletionStep(morvellattice::BatchSimulationData& step);
    bool fillDepletionMechStep(morvellattice::BatchSimulationData& step);

    bool fillImportStep(int page, morvellattice::BatchSimulationData& step, const QString& emptyFileMessage);
    void fillEquilibration(int page, bool elastic, morvellattice::BatchSimulationData& step) const;
    void fillSave(int page, morvellattice::BatchSimulationData& step) const;
    void fillWholeModelExtent(morvellattice::BatchSimulationData& step) const;
    void browseDepletionFile(bool geometry);
    void warn(const QString& text);

    std::unique_ptr<Ui::BatchDepletionWorkflowDlgClass> ui_;
    bool fieldUnits_;
    morvellattice::ModelData* modelData_;
    morvellattice::BatchSimulation* batchSimulation_;
};
