#pragma once
// One injection entry of a simulation sequence of the library: a pumping
// schedule of the model placed at a start time (not before the minimum
// start), with the fluid-flow option and the cluster diversion balls. The
// schedule's pumping time, fluid and time-step factor are shown as its
// defaults and copied into the entry on Save; the well/stage pairs are
// neither shown nor changed. Save always succeeds; it is enabled only while
// the entry is editable. Values are shown and stored as held.

#include "ui_PumpingSchedule2SimSeqDlg.h"

#include <QDialog>

namespace morvellattice {
class ModelData;
struct InjectionSequence;
} // namespace morvellattice

class PumpingSchedule2SimSeqDlg : public QDialog {
    Q_OBJECT

public:
    // minimumStart is read once (null: 0).
    PumpingSchedule2SimSeqDlg(bool editable, morvellattice::ModelData* model, morvellattice::InjectionSequence* entry,
                              const double* minimumStart, QWidget* parent);

    Ui::PumpSched2SequenceDlgClass ui;

private slots:
    void on_saveBt_clicked();
    void on_cancelBt_clicked() { reject(); }
    void on_pumpingScheduleCb_currentIndexChanged(int index);
    void on_simplifiedFlagRb_toggled(bool on);
    void on_plugMostProducingClustersChk_toggled(bool on);

private:
    morvellattice::ModelData* model_;
    morvellattice::InjectionSequence* entry_;
};
