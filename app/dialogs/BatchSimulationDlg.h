#pragma once
// One batch step in its four pages: the run (physics, time, equilibration),
// the resets before it, the imports before it and the exports after it.
// Values are shown in the model's unit system as the step holds them, except
// the two reset pressures, which SI units show in MPa and MPa/m. Save checks
// the form and writes it into the step (and, with "Reset Temperature"
// checked, the edited segment temperatures into the model's boreholes);
// Cancel leaves both as they were.

#include "SegmentTemperatures.h"

#include "study/ResetLattice.h"

#include "model/DomainRecords.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QDoubleValidator;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;

namespace morvellattice {
class BatchSimulationData;
class ModelData;
} // namespace morvellattice
namespace Ui {
class BatchSimulationDlgClass;
}

class BatchSimulationDlg : public QDialog {
    Q_OBJECT

public:
    // A refused Save: its message box, the field that takes the focus (none
    // for some rules) and whether the box belongs to that field.
    struct Refusal {
        QString title;
        QString text;
        QWidget* focus = nullptr;
        bool boxOnField = false;
    };

    // matrixFlow is kept for the caller and not used; newStep: the step is
    // being added (it takes the input form's fluid time step factor).
    // inputForm: the model-input form, null when none.
    BatchSimulationDlg(morvellattice::ModelData* model, morvellattice::BatchSimulationData* step, bool fieldUnits,
                       bool matrixFlow, bool newStep, QWidget* parent = nullptr, QWidget* inputForm = nullptr);
    ~BatchSimulationDlg() override;

    // The first rule Save refuses by, in the order Save checks them.
    std::optional<Refusal> check() const;
    // The cells of segment row i; fromRow: the temperature from the row
    // itself (after an edit), else from the step's list (while loading; an
    // entry sets the row's type and temperature).
    QList<QStandardItem*> buildSegmentTemperatureRow(int i, bool fromRow);
    const std::vector<morvellattice::Segment>& segmentRows() const { return segmentRows_.segments; }
    const std::vector<morvellattice::ResolutionSpecification>& resolutionSpecifications() const {
        return resolutionSpecifications_;
    }
    bool matrixFlow() const { return matrixFlow_; }

    // Connected to the segment table's doubleClicked.
    void on_segmentTableDoubleClick(const QModelIndex& index);

private slots:
    void on_cancelBt_clicked() { reject(); }
    void on_saveBt_clicked();
    void on_editDomainResolutionBt_clicked();
    void on_gridBrowseBt_clicked();
    void on_propConcBrowseBt_clicked();
    void on_browseDepletionGeometryFileBt_clicked();
    void on_browseDepletionPorePressureFileBt_clicked();
    void on_browseFluidElemFileBt_clicked();
    void on_browseImportInitialStateFileBt_clicked();
    void on_applyDepletionOptionsCb_currentIndexChanged(int index);
    void on_useSubGridCkb_clicked(bool checked);

    void on_resetPressureChk_toggled(bool b);
    void on_resetJointsPresureChk_toggled(bool b);
    void on_gradientPressureChk_toggled(bool b);
    void on_plugMostProducingClustersChk_toggled(bool b);
    void on_applyProppantFinestoClustersChk_toggled(bool b);
    void on_resolutionGroupChk_toggled(bool b);
    void on_applyProppantConcJointsChk_toggled(bool b);
    void on_volumeFractionRb_toggled(bool b);
    void on_propConcentrationRb_toggled(bool b);
    void on_linerBoreholesChk_toggled(bool b);
    void on_installLinerCementChk_toggled(bool b);
    void on_resetTemperatureCasingChk_toggled(bool b);
    void on_resetTemperatureCementChk_toggled(bool b);
    void on_fluidFlagCbx_toggled(bool b);
    void on_thermalFlagCbx_toggled(bool b);
    void on_mechFlagCbx_toggled(bool b);
    void on_elasticFlagCbx_toggled(bool b);
    void on_reduceMatrixStiffChk_toggled(bool b);
    void on_fullFlowRb_toggled(bool b);
    void on_simplifiedFlagRb_toggled(bool b);
    void on_maxFluidTimeStepChk_toggled(bool b);
    void on_implicitConvergenceFactorChk_toggled(bool b);
    void on_simplifiedRelaxFactorChk_toggled(bool b);
    void on_simplifiedMaxNoMechStepsChk_toggled(bool b);
    void on_resetSimTimeChk_toggled(bool b);
    void on_resetThermalTimeStepFactorChk_toggled(bool b);
    void on_historySampleIntervalCbx_toggled(bool b);
    void on_togleMicroseismicityChk_toggled(bool b);
    void on_msEventMinMagChk_toggled(bool b);
    void on_switchFluidTypeChk_toggled(bool b);
    void on_importInitialStateChk_toggled(bool b);
    void on_importproppantConcentrationChk_toggled(bool b);
    void on_outputMicrocrackCbx_toggled(bool b);
    void on_outputMicrocracksUsingGridCbx_toggled(bool b);
    void on_outputMicrocracksGenerateGridCbx_toggled(bool b);
    void on_exportFluidElemntsFileChk_toggled(bool b);
    void on_saveStatesCbx_toggled(bool b);

private:
    void fillChoices();
    void setUnitCaptions();
    void loadBatchSimulationData();
    void applyInitialStates();
    void populateSegmentTemperatureTable();
    void saveBatchSimulationData();
    void enableLinerFields();
    void applyIntervalRule();
    void enableFluidElementExport(bool b);
    bool hasBaseFluid() const;

    Ui::BatchSimulationDlgClass* ui_;
    morvellattice::ModelData* modelData_;
    morvellattice::BatchSimulationData* batchSimulationData_;
    bool fieldUnits_;
    bool matrixFlow_;
    bool newStep_;
    QWidget* inputForm_;
    std::vector<morvellattice::ResolutionSpecification> resolutionSpecifications_;
    SegmentTemperatures::Rows segmentRows_;
    std::vector<morvellattice::ResetLattice::SegmentTemperature> segmentTemperatureValues_;
    QDoubleValidator* maxFluidTimeStepValidator_ = nullptr;
    QDoubleValidator* implicitConvergenceFactorValidator_ = nullptr;
    QDoubleValidator* pressureDropRelaxFactorValidator_ = nullptr;
    QStandardItemModel* segmentTable_ = nullptr;
};
