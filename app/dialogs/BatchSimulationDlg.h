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

#include <memory>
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

private:
    // The segment-temperature dialog over the double-clicked row.
    void editSegmentTemperature(const QModelIndex& index);
    void acceptChecked();
    void editDomainResolution();
    void browseGrid();
    void browsePropConc();
    void browseDepletionGeometryFile();
    void browseDepletionPorePressureFile();
    void browseFluidElemFile();
    void browseImportInitialStateFile();
    void enableDepletionOption(int index);
    void enableSubGrid(bool checked);

    void enableResetPressure(bool b);
    void enableResetJointsPressure(bool b);
    void enableGradientPressure(bool b);
    void enablePlugMostProducingClusters(bool b);
    void enableApplyProppantFinestoClusters(bool b);
    void enableResolutionGroup(bool b);
    void enableApplyProppantConcJoints(bool b);
    void selectVolumeFraction(bool b);
    void selectPropConcentration(bool b);
    void enableLinerBoreholes(bool b);
    void enableInstallLinerCement(bool b);
    void enableResetTemperatureCasing(bool b);
    void enableResetTemperatureCement(bool b);
    void enableFluidFlag(bool b);
    void enableThermalFlag(bool b);
    void enableMechFlag(bool b);
    void enableElasticFlag(bool b);
    void enableReduceMatrixStiff(bool b);
    void selectFullFlow(bool b);
    void selectSimplifiedFlag(bool b);
    void enableMaxFluidTimeStep(bool b);
    void enableImplicitConvergenceFactor(bool b);
    void enableSimplifiedRelaxFactor(bool b);
    void enableSimplifiedMaxNoMechSteps(bool b);
    void enableResetSimTime(bool b);
    void enableResetThermalTimeStepFactor(bool b);
    void enableHistorySampleInterval(bool b);
    void enableToggleMicroseismicity(bool b);
    void enableMsEventMinMag(bool b);
    void enableSwitchFluidType(bool b);
    void enableImportInitialState(bool b);
    void enableImportProppantConcentration(bool b);
    void enableOutputMicrocrack(bool b);
    void enableOutputMicrocracksUsingGrid(bool b);
    void enableOutputMicrocracksGenerateGrid(bool b);
    void enableExportFluidElementsFile(bool b);
    void enableSaveStates(bool b);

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

    std::unique_ptr<Ui::BatchSimulationDlgClass> ui_;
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
