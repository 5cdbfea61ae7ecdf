#pragma once
// One injection entry of a simulation sequence of the library: a pumping
// schedule of the model placed at a start time (not before the minimum
// start), with the fluid-flow option and the cluster diversion balls. The
// schedule's pumping time, fluid and time-step factor are shown as its
// defaults and copied into the entry on Save; the well/stage pairs are
// neither shown nor changed. Save always succeeds; it is enabled only while
// the entry is editable. Values are shown and stored as held.

#include <QDialog>

#include <memory>

namespace morvellattice {
class ModelData;
struct InjectionSequence;
} // namespace morvellattice

namespace Ui {
class PumpSched2SequenceDlgClass;
}

class PumpingSchedule2SimSeqDlg : public QDialog {
    Q_OBJECT

public:
    // minimumStart is read once (null: 0).
    PumpingSchedule2SimSeqDlg(bool editable, morvellattice::ModelData* model, morvellattice::InjectionSequence* entry,
                              const double* minimumStart, QWidget* parent);
    ~PumpingSchedule2SimSeqDlg() override;

private:
    void saveAndClose();
    void showPumpingSchedule(int index);
    void selectSimplifiedFlag(bool on);
    void enablePlugMostProducingClusters(bool on);

private:
    std::unique_ptr<Ui::PumpSched2SequenceDlgClass> ui_;
    morvellattice::ModelData* model_;
    morvellattice::InjectionSequence* entry_;
};
