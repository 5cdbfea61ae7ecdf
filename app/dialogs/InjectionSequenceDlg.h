#pragma once
// One entry of a simulation sequence's injection phase: the pumping
// schedule, its start (never below the earliest start the caller gives),
// pumping time, fluid and fluid time-step factor beside the defaults the
// schedule carries, the fluid-flow logic, diversion balls and the (well,
// stage) pairs. Save writes the entry without tests; the owner's Save
// checks the entries' order.

#include <QDialog>

#include <memory>

class InjectionSequenceWellStageItem;

namespace morvellattice {
class ModelData;
struct InjectionSequence;
struct PumpingSchedule;
} // namespace morvellattice

namespace Ui {
class InjectionSequenceDlgClass;
}

class InjectionSequenceDlg : public QDialog {
    Q_OBJECT

public:
    InjectionSequenceDlg(bool editable, morvellattice::ModelData* model, morvellattice::InjectionSequence* entry,
                         const double& earliestStart, QWidget* parent = nullptr);
    ~InjectionSequenceDlg() override;

    InjectionSequenceWellStageItem* wellStageItem() const { return item_; }

private:
    void saveAndClose();
    void showPumpingSchedule(int index);
    void applyPumpingDefaults();
    void selectSimplifiedFlag(bool on);
    void enablePlugMostProducingClusters(bool on);
    void addWellStage();
    void deleteWellStage();
    void cloneWellStage();

private:
    const morvellattice::PumpingSchedule* currentSchedule() const;

    std::unique_ptr<Ui::InjectionSequenceDlgClass> ui_;
    morvellattice::ModelData* model_;
    morvellattice::InjectionSequence* entry_;
    InjectionSequenceWellStageItem* item_ = nullptr;
};
