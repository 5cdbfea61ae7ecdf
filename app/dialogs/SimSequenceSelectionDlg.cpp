#include "SimSequenceSelectionDlg.h"

#include "model/ModelData.h"

SimSequenceSelectionDlg::SimSequenceSelectionDlg(morvellattice::ModelData* model, morvellattice::SimSequence* target,
                                                 QWidget* parent)
    : QDialog(parent), model_(model), target_(target) {
    ui.setupUi(this);
    if (model_) ui.simSequenceCb->addItems(model_->simSequenceTable.keys());
}

void SimSequenceSelectionDlg::on_okBt_clicked() {
    if (model_ && target_) {
        const auto it = model_->simSequenceTable.constFind(ui.simSequenceCb->currentText());
        if (it != model_->simSequenceTable.constEnd()) *target_ = it.value();
    }
    accept();
}
