#pragma once
// One entry of a simulation sequence's injection phase: the pumping
// schedule, its start (never below the earliest start the caller gives),
// pumping time, fluid and fluid time-step factor beside the defaults the
// schedule carries, the fluid-flow logic, diversion balls and the (well,
// stage) pairs. Save writes the entry without tests; the owner's Save
// checks the entries' order.

#include "ui_InjectionSequenceDlg.h"

#include <QDialog>

class InjectionSequenceWellStageItem;

namespace morvellattice {
class ModelData;
struct InjectionSequence;
struct PumpingSchedule;
} // namespace morvellattice

class InjectionSequenceDlg : public QDialog {
    Q_OBJECT

public:
    InjectionSequenceDlg(bool editable, morvellattice::ModelData* model, morvellattice::InjectionSequence* entry,
                         const double& earliestStart, QWidget* parent = nullptr);
    ~InjectionSequenceDlg() override;

    Ui::InjectionSequenceDlgClass ui;
    InjectionSequenceWellStageItem* wellStageItem() const { return item_; }

private slots:
    void on_saveBt_clicked();
    void on_cancelBt_clicked() { reject(); }
    void on_pumpingScheduleCb_currentIndexChanged(int index);
    void on_applyPumpingDefaultBt_clicked();
    void on_simplifiedFlagRb_toggled(bool on) { ui.simplifiedPresGradFlagCbx->setEnabled(on); }
    void on_plugMostProducingClustersChk_toggled(bool on) { ui.totalInjectedBallsSb->setEnabled(on); }
    void on_wellStageAddBt_clicked();
    void on_wellStageDeleteBt_clicked();
    void on_wellStageCloneBt_clicked();

private:
    const morvellattice::PumpingSchedule* currentSchedule() const;

    morvellattice::ModelData* model_;
    morvellattice::InjectionSequence* entry_;
    InjectionSequenceWellStageItem* item_ = nullptr;
};
