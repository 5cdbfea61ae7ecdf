#pragma once
// Starts a new simulation sequence from an entry of the model's
// simulation-sequence library: the entry names in key order, and OK copies
// the chosen entry whole into the target (nothing when the combo is empty).
// OK accepts in every case.

#include "ui_SimSequenceSelectionDlg.h"

#include <QDialog>

namespace morvellattice {
class ModelData;
struct SimSequence;
} // namespace morvellattice

class SimSequenceSelectionDlg : public QDialog {
    Q_OBJECT

public:
    SimSequenceSelectionDlg(morvellattice::ModelData* model, morvellattice::SimSequence* target,
                            QWidget* parent = nullptr);

    Ui::SimSequenceSelectionDlg ui;

private slots:
    void on_okBt_clicked();
    void on_cancelBt_clicked() { reject(); }

private:
    morvellattice::ModelData* model_;
    morvellattice::SimSequence* target_;
};
