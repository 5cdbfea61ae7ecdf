/*
 * Edits a copy of the record's sequence list and writes it back only on save. The buttons go to
 * the table controller, which holds a pointer to the dialog's working list and changes it
 * directly. Saving checks the file id first, then fills the record, then accepts.
 */
#include "Param0SimSequenceDlg.h"
#include "ui_Param0SimSequenceDlg.h"

#include "Param0FileId.h"
#include "Param0SimSequenceBoreholeItem.h"

#include "study/Param0SimSequence.h"

Param0SimSequenceDlg::Param0SimSequenceDlg(morvellattice::Param0SimSequence* record, morvellattice::ModelData* model,
                                           bool fieldUnits, QWidget* parent)
    : QDialog(parent), modelData(model), simSequenceFile(record), fieldUnits(fieldUnits),
      ui_(std::make_unique<Ui::Param0SimSequenceDesignDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &Param0SimSequenceDlg::cancel);
    connect(ui_->saveBt, &QPushButton::clicked, this, &Param0SimSequenceDlg::saveFile);
    connect(ui_->simSequenceAddBt, &QPushButton::clicked, this, &Param0SimSequenceDlg::addSimSequence);
    connect(ui_->simSequenceDeleteBt, &QPushButton::clicked, this, &Param0SimSequenceDlg::deleteSimSequence);
    connect(ui_->simSequenceCloneBt, &QPushButton::clicked, this, &Param0SimSequenceDlg::cloneSimSequence);
    connect(ui_->simSequenceUpBt, &QPushButton::clicked, this, &Param0SimSequenceDlg::moveSimSequenceUp);
    connect(ui_->simSequenceDownBt, &QPushButton::clicked, this, &Param0SimSequenceDlg::moveSimSequenceDown);
    connect(ui_->simSequenceGetSequenceBt, &QPushButton::clicked, this, &Param0SimSequenceDlg::getSimSequence);
    // The working list must be filled before populate() below, which builds the rows from it.
    loadFromRecord();
    sequenceItems = new Param0SimSequenceBoreholeItem(&workingSequences, modelData, fieldUnits, this);
    sequenceItems->setMoveButtons(ui_->simSequenceUpBt, ui_->simSequenceDownBt);
    connect(ui_->simSequenceTableView, &QAbstractItemView::doubleClicked, sequenceItems,
            &Param0SimSequenceBoreholeItem::editRow);
    sequenceItems->setupTable(ui_->simSequenceTableView);
    sequenceItems->populate();
}

// Deleted by hand although it is a child: Qt would delete children only after the working list and
// the ui object, to which the controller is tied, are gone.
Param0SimSequenceDlg::~Param0SimSequenceDlg() { delete sequenceItems; }

void Param0SimSequenceDlg::loadFromRecord() {
    // Without a record the dialog opens empty, and saving accepts without storing anything.
    if (!simSequenceFile) return;
    ui_->fileIDEdt->setText(simSequenceFile->fileId);
    // This copy is shallow: QVector shares the data until one side is modified.
    workingSequences = simSequenceFile->simSequenceVect;
}

void Param0SimSequenceDlg::saveToRecord() {
    if (!simSequenceFile) return;
    simSequenceFile->fileId = ui_->fileIDEdt->text();
    // Still shared means untouched. If only the id of a three-sequence file was changed, the id is
    // stored and the list is left alone; adding a fourth detaches the working list, so it is
    // assigned.
    if (!workingSequences.isSharedWith(simSequenceFile->simSequenceVect))
        simSequenceFile->simSequenceVect = workingSequences;
}

void Param0SimSequenceDlg::saveFile() {
    // A refused id returns before anything is stored, so the dialog stays open and the record is
    // unchanged.
    if (!fileIdAccepted(this, ui_->fileIDEdt, QStringLiteral("ss_"))) return;
    saveToRecord();
    accept();
}

void Param0SimSequenceDlg::addSimSequence() { sequenceItems->addRow(); }
void Param0SimSequenceDlg::deleteSimSequence() { sequenceItems->deleteRows(); }
void Param0SimSequenceDlg::cloneSimSequence() { sequenceItems->cloneRows(); }
void Param0SimSequenceDlg::moveSimSequenceUp() { sequenceItems->moveUp(); }
void Param0SimSequenceDlg::moveSimSequenceDown() { sequenceItems->moveDown(); }
void Param0SimSequenceDlg::getSimSequence() { sequenceItems->copyModelSequences(); }
