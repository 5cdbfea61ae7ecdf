#pragma once
// One entry of the model's simulation-sequence library: the form of
// SimSequenceDlg without the resolution domains (the entry keeps its own
// untouched) and with entries that name no wells or stages. Save checks the
// entries' order and writes the record; it does not mark the dataset
// changed, the library's table does.

#include "SimSequenceDlg.h"

#include "ui_SimSequenceResourceDlg.h"

#include <QDialog>
#include <QModelIndex>

class SimSequenceResourceDlg : public QDialog {
    Q_OBJECT

public:
    SimSequenceResourceDlg(bool editable, bool fieldUnits, morvellattice::ModelData* model,
                           morvellattice::SimSequence* record, QWidget* parent = nullptr);
    ~SimSequenceResourceDlg() override;

    Ui::SimSequenceResourceDlgClass ui;
    PumpingSchedule2SimSeqItem* entryItem() const { return item_; }

public slots:
    void updatePumpTime(const QModelIndex& = QModelIndex()) { Form::showPumpTime(ui, *item_); }

private slots:
    void on_saveBt_clicked();
    void on_cancelBt_clicked() { reject(); }
    void on_resolutionGroupApplyChk_toggled(bool on) { Form::phase1(ui, on); }
    void on_saveStatePhase1Chk_toggled(bool on) { Form::saveOptions1(ui, on); }
    void on_equilibrateModelPhase2Chk_toggled(bool on) { Form::phase2(ui, on); }
    void on_saveStatePhase2Chk_toggled(bool on) { Form::saveOptions2(ui, on); }
    void on_saveStatePhase3Chk_toggled(bool on) { Form::saveOptions3(ui, on); }
    void on_equilibrateModelPhase4Chk_toggled(bool on) { Form::phase4(ui, on); }
    void on_resetPressurePhase4Box_toggled(bool on) { ui.pressurePhase4Dsb->setEnabled(on); }
    void on_saveStatePhase4Chk_toggled(bool on) { Form::saveOptions4(ui, on); }
    void on_pumpingScheduleAddBt_clicked() { Form::changeEntries(ui, *item_, &InjectionEntriesItem::addRow); }
    void on_pumpingScheduleDeleteBt_clicked() { Form::changeEntries(ui, *item_, &InjectionEntriesItem::deleteRows); }
    void on_pumpingScheduleCloneBt_clicked() { Form::changeEntries(ui, *item_, &InjectionEntriesItem::cloneRows); }
    void on_updateStartTimeBt_clicked() { Form::updateStartTimes(ui, *item_); }

private:
    using Form = SimSequenceForm<Ui::SimSequenceResourceDlgClass>;

    morvellattice::SimSequence* record_;
    PumpingSchedule2SimSeqItem* item_ = nullptr;
};
