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

    // Connected to the segment table's doubleClicked by the constructor.
    void on_segmentTableDoubleClick(const QModelIndex& index);

private slots:
    void on_OKButton_clicked();
    void on_CancelButton_clicked() { reject(); }
    void on_editDomainResolutionBt_clicked();
    void on_browseDepletionGeometryFileBt_clicked();
    void on_browseDepletionPorePressureFileBt_clicked();
    void on_browseImportInitialStateFileBt_clicked();
    void on_propConcBrowseBt_clicked();
    void on_applyDepletionOptionsCb_currentIndexChanged(int idx);
    void on_resetPressureChk_toggled(bool b);
    void on_resetJointsPresureChk_toggled(bool b);
    void on_gradientPressureChk_toggled(bool b);
    void on_fractionPressureIncChk_toggled(bool b);
    void on_resetLatticeGridEdgeChk_toggled(bool b);
    void on_plugMostProducingClustersChk_toggled(bool b);
    void on_applyProppantFinestoClustersChk_toggled(bool b);
    void on_resolutionGroupApplyChk_toggled(bool b);
    void on_resolutionGroupGridChk_toggled(bool b);
    void on_applyProppantConcJointsChk_toggled(bool b);
    void on_volumeFractionRb_toggled(bool b);
    void on_propConcentrationRb_toggled(bool b);
    void on_applyMaxPropStressChk_toggled(bool b);
    void on_linerBoreholesChk_toggled(bool b);
    void on_installLinerCementChk_toggled(bool b);
    void on_resetTemperatureCasingChk_toggled(bool b);
    void on_resetTemperatureCementChk_toggled(bool b);
    void on_switchFluidTypeChk_toggled(bool b);
    void on_resetConductivityCurvesBox_toggled(bool b);
    void on_resetTimeChk_toggled(bool b);
    void on_importInitialStateChk_toggled(bool b);
    void on_importproppantConcentrationChk_toggled(bool b);
    void on_userDefCrackCounterChk_toggled(bool b);
    void on_overrideCreationTimeChk_toggled(bool b);
    void on_maxFluidTimeStepChk_toggled(bool b);
    void on_advectionTimeStepFactorCbx_toggled(bool b);
    void on_implicitConvergenceFactorChk_toggled(bool b);
    void on_resetThermalTimeStepFactorChk_toggled(bool b);
    void on_historySampleIntervalCbx_toggled(bool b);
    void on_togleMicroseismicityChk_toggled(bool b);
    void on_combineMicroseismicitySlipEventsChk_toggled(bool b);
    void on_msEventMinMagChk_toggled(bool b);

private:
    void fillSegmentTable();
    void transfer();

    Ui::ResetLatticeClass* ui_;
    morvellattice::ResetLattice options_;
    bool fieldUnits_;
    morvellattice::ModelData* modelData_;
    QWidget* inputForm_;
    SegmentTemperatures::Rows segments_;
    QTableView* segmentTable_;
    QStandardItemModel* segmentModel_ = nullptr;
};
