#pragma once
// The reset of a built lattice between runs: one set of reset options
// (displacements, sub-lattice, pressures, proppant, temperatures, solver
// factors, fluid switch, liners, core removal, depletion, imported states
// and fields, re-resolution) entered, checked and written into a
// ResetLattice record. Values stay in the unit the dialog shows, except the
// pressures shown in MPa and MPa/m, which the record holds in Pa and Pa/m;
// the kernel converts oil-field units. OK with "Reset Temperature" checked
// writes the edited segment temperatures into the model.

#include "SegmentTemperatures.h"

#include "study/ResetLattice.h"

#include "model/WellRecords.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QModelIndex;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace morvellattice {
class ModelData;
}
namespace Ui {
class ResetLatticeClass;
}

class ResetLatticeDlg : public QDialog {
    Q_OBJECT

public:
    // A refused OK: its message box and the field that takes the focus
    // (none for some rules).
    struct Refusal {
        QString title;
        QString text;
        QWidget* focus = nullptr;
    };

    // inputForm: the model-input form, null when none; the dialog reads a
    // few of its controls by name.
    ResetLatticeDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent = nullptr,
                    QWidget* inputForm = nullptr);
    ~ResetLatticeDlg() override;

    // The record filled by OK.
    const morvellattice::ResetLattice& options() const { return options_; }
    // The first rule OK refuses by, in the order OK checks them.
    std::optional<Refusal> check() const;
    // "All", then each distinct joint-set label of the model.
    static QStringList jointLabelChoices(const morvellattice::ModelData& model);
    // The three cells of segment row i.
    QList<QStandardItem*> segmentRow(int i) const;
    const std::vector<morvellattice::Segment>& segments() const { return segments_.segments; }

private:
    // The segment-temperature dialog over the double-clicked row.
    void editSegmentTemperature(const QModelIndex& index);
    void acceptChecked();
    void editDomainResolution();
    void browseDepletionGeometryFile();
    void browseDepletionPorePressureFile();
    void browseImportInitialStateFile();
    void browsePropConc();
    void enableDepletionOption(int idx);
    void enableResetPressure(bool b);
    void enableResetJointsPressure(bool b);
    void enableGradientPressure(bool b);
    void enableFractionPressureInc(bool b);
    void enableResetLatticeGridEdge(bool b);
    void enablePlugMostProducingClusters(bool b);
    void enableApplyProppantFinestoClusters(bool b);
    void enableResolutionGroupApply(bool b);
    void enableResolutionGroupGrid(bool b);
    void enableApplyProppantConcJoints(bool b);
    void selectVolumeFraction(bool b);
    void selectPropConcentration(bool b);
    void enableApplyMaxPropStress(bool b);
    void enableLinerBoreholes(bool b);
    void enableInstallLinerCement(bool b);
    void enableResetTemperatureCasing(bool b);
    void enableResetTemperatureCement(bool b);
    void enableSwitchFluidType(bool b);
    void enableResetConductivityCurves(bool b);
    void enableResetTime(bool b);
    void enableImportInitialState(bool b);
    void enableImportProppantConcentration(bool b);
    void enableUserDefCrackCounter(bool b);
    void enableOverrideCreationTime(bool b);
    void enableMaxFluidTimeStep(bool b);
    void enableAdvectionTimeStepFactor(bool b);
    void enableImplicitConvergenceFactor(bool b);
    void enableResetThermalTimeStepFactor(bool b);
    void enableHistorySampleInterval(bool b);
    void enableToggleMicroseismicity(bool b);
    void enableCombineMicroseismicitySlipEvents(bool b);
    void enableMsEventMinMag(bool b);

private:
    std::unique_ptr<Ui::ResetLatticeClass> ui_;
    void fillSegmentTable();
    void transfer();

    morvellattice::ResetLattice options_;
    bool fieldUnits_;
    morvellattice::ModelData* modelData_;
    QWidget* inputForm_;
    SegmentTemperatures::Rows segments_;
    QTableView* segmentTable_;
    QStandardItemModel* segmentModel_ = nullptr;
};
