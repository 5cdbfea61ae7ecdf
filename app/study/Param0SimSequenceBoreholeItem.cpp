/*
 * Runs the table's commands on the borrowed sequence list through the helpers of SimSequenceTable.
 * Add, edit and delete set a flag when their helper reports a change, and the destructor turns
 * that flag into one signal.
 */
#include "Param0SimSequenceBoreholeItem.h"

#include "model/ModelData.h"

Param0SimSequenceBoreholeItem::~Param0SimSequenceBoreholeItem() {
    if (sequencesModified) emit simSequencePropertyChanged();
}

void Param0SimSequenceBoreholeItem::setupTable(QWidget* view) {
    setHeaders();
    GuiItem::setupTable(view);
    setColumnWidths({90, 90, 90, 90, 90});
}

void Param0SimSequenceBoreholeItem::addRow() {
    if (addSequence(fieldUnits)) sequencesModified = true;
}

void Param0SimSequenceBoreholeItem::editRow(const QModelIndex& idx) {
    if (editSequence(idx, fieldUnits)) sequencesModified = true;
}

void Param0SimSequenceBoreholeItem::deleteRows() {
    if (eraseSelectedSequences()) sequencesModified = true;
}

void Param0SimSequenceBoreholeItem::moveUp() {
    // The step counts rows: -1 is towards the top, 1 towards the bottom.
    moveSelected(-1, tr("Move item up"), tr("Please select a 'Simulation Sequence' item to move up"));
}

void Param0SimSequenceBoreholeItem::moveDown() {
    moveSelected(1, tr("Move item down"), tr("Please select a 'Simulation Sequence' item to move down"));
}

void Param0SimSequenceBoreholeItem::copyModelSequences() {
    if (!simSequences || !modelData) return;
    for (const morvellattice::SimSequence& sequence : modelData->simSequences) {
        // List and table grow together, so a row's index remains the index of its sequence.
        simSequences->push_back(sequence);
        appendRow(buildRow(sequence));
    }
}
