#pragma once
// Starts a new simulation sequence from an entry of the model's
// simulation-sequence library: the entry names in key order, and OK copies
// the chosen entry whole into the target (nothing when the combo is empty).
// OK accepts in every case.

#include <QDialog>

#include <memory>

namespace morvellattice {
class ModelData;
struct SimSequence;
} // namespace morvellattice

namespace Ui {
class SimSequenceSelectionDlg;
}

class SimSequenceSelectionDlg : public QDialog {
    Q_OBJECT

public:
    SimSequenceSelectionDlg(morvellattice::ModelData* model, morvellattice::SimSequence* target,
                            QWidget* parent = nullptr);
    ~SimSequenceSelectionDlg() override;

private:
    void selectSequence();

private:
    std::unique_ptr<Ui::SimSequenceSelectionDlg> ui_;
    morvellattice::ModelData* model_;
    morvellattice::SimSequence* target_;
};
