/*
 * Fills the combo with the keys of the model's sequence table and, on OK, looks the shown key up
 * again and assigns the entry through the target pointer, so model and target must outlive the
 * dialog.
 */
#include "SimSequenceSelectionDlg.h"

#include "ui_SimSequenceSelectionDlg.h"

#include "model/ModelData.h"

SimSequenceSelectionDlg::SimSequenceSelectionDlg(morvellattice::ModelData* model, morvellattice::SimSequence* target,
                                                 QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::SimSequenceSelectionDlg>()), model_(model), target_(target) {
    ui_->setupUi(this);
    connect(ui_->okBt, &QPushButton::clicked, this, &SimSequenceSelectionDlg::selectSequence);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    if (model_) ui_->simSequenceCb->addItems(model_->simSequenceTable.keys());
}

SimSequenceSelectionDlg::~SimSequenceSelectionDlg() = default;

void SimSequenceSelectionDlg::selectSequence() {
    if (model_ && target_) {
        const auto it = model_->simSequenceTable.constFind(ui_->simSequenceCb->currentText());
        // A key that is not found leaves the target exactly as the caller set it up.
        if (it != model_->simSequenceTable.constEnd()) *target_ = it.value();
    }
    accept();
}
