#pragma once
// "Depletion Workflow Dialog": up to seven batch steps of a depletion
// pre-processing workflow (aperture import, proppant-concentration import,
// depletion pore pressure from a grid file with an optional pressure reset,
// each with its equilibrations, and a reset of the clock), inserted as one
// block before a chosen step of the batch on OK. The steps are ordinary
// batch steps named by their task; values stay in the model's unit system.

#include <QDialog>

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

private slots:
    void on_importApertureChk_toggled(bool on);
    void on_apertureBrowseBt_clicked();
    void on_apertureElasticFlagChk_toggled(bool on);
    void on_apertureMechFlagChk_toggled(bool on);
    void on_apertureSaveStatesChk_toggled(bool on);
    void on_importPropConcActiveChk_toggled(bool on);
    void on_propConcBrowseBt_clicked();
    void on_propConcElasticFlagChk_toggled(bool on);
    void on_propConcMechFlagChk_toggled(bool on);
    void on_propConcSaveStatesChk_toggled(bool on);
    void on_importDepletionFileChk_toggled(bool on);
    void on_deplElasticFlagChk_toggled(bool on);
    void on_deplMechFlagChk_toggled(bool on);
    void on_deplSaveStatesChk_toggled(bool on);
    void on_browseDepletionGeometryFileBt_clicked();
    void on_browseDepletionPorePressureFileBt_clicked();
    void on_resetPressureChk_toggled(bool on);
    void on_resetSimTimeChk_toggled(bool on);
    void on_okButton_clicked();
    void on_cancelButton_clicked();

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

    Ui::BatchDepletionWorkflowDlgClass* ui_;
    bool fieldUnits_;
    morvellattice::ModelData* modelData_;
    morvellattice::BatchSimulation* batchSimulation_;
};
