#include "Param0SimSequenceDlg.h"

#include "Param0FileId.h"
#include "Param0SimSequenceBoreholeItem.h"

#include "study/Param0SimSequence.h"

Param0SimSequenceDlg::Param0SimSequenceDlg(morvellattice::Param0SimSequence* record, morvellattice::ModelData* model,
                                           bool fieldUnits, QWidget* parent)
    : QDialog(parent), modelData(model), simSequenceFile(record), fieldUnits(fieldUnits) {
    ui.setupUi(this);
    loadFromRecord();
    sequenceItems = new Param0SimSequenceBoreholeItem(&workingSequences, modelData, fieldUnits, this);
    sequenceItems->setMoveButtons(ui.simSequenceUpBt, ui.simSequenceDownBt);
    connect(ui.simSequenceTableView, &QAbstractItemView::doubleClicked, sequenceItems,
            &Param0SimSequenceBoreholeItem::editRow);
    sequenceItems->setupTable(ui.simSequenceTableView);
    sequenceItems->populate();
}

Param0SimSequenceDlg::~Param0SimSequenceDlg() { delete sequenceItems; }

void Param0SimSequenceDlg::loadFromRecord() {
    if (!simSequenceFile) return;
    ui.fileIDEdt->setText(simSequenceFile->fileId);
    workingSequences = simSequenceFile->simSequenceVect;
}

void Param0SimSequenceDlg::saveToRecord() {
    if (!simSequenceFile) return;
    simSequenceFile->fileId = ui.fileIDEdt->text();
    if (!workingSequences.isSharedWith(simSequenceFile->simSequenceVect))
        simSequenceFile->simSequenceVect = workingSequences;
}

void Param0SimSequenceDlg::on_saveBt_clicked() {
    if (!fileIdAccepted(this, ui.fileIDEdt, QStringLiteral("ss_"))) return;
    saveToRecord();
    accept();
}

void Param0SimSequenceDlg::on_simSequenceAddBt_clicked() { sequenceItems->addRow(); }
void Param0SimSequenceDlg::on_simSequenceDeleteBt_clicked() { sequenceItems->deleteRows(); }
void Param0SimSequenceDlg::on_simSequenceCloneBt_clicked() { sequenceItems->cloneRows(); }
void Param0SimSequenceDlg::on_simSequenceUpBt_clicked() { sequenceItems->moveUp(); }
void Param0SimSequenceDlg::on_simSequenceDownBt_clicked() { sequenceItems->moveDown(); }
void Param0SimSequenceDlg::on_simSequenceGetSequenceBt_clicked() { sequenceItems->copyModelSequences(); }
