#include "SimSequenceItem.h"

#include "model/ModelData.h"

SimSequenceItem::~SimSequenceItem() {
    if (modified) emit simSequencePropertyChanged();
}

void SimSequenceItem::setupTable(QWidget* view) {
    setHeaders();
    GuiItem::setupTable(view);
    setColumnWidths({140, 110, 60, 100, 100});
}

QVector<morvellattice::SimSequence>* SimSequenceItem::sequences() const {
    return modelData ? &modelData->simSequences : nullptr;
}

// The dialogs' captions follow the model's unit system, in which the
// sequence's times are held (the form makes this table with SI headers);
// the dialog reports its save to the form itself.
void SimSequenceItem::addRow() {
    if (modelData && addSequence(modelData->useFieldUnits)) modified = true;
}

void SimSequenceItem::editRow(const QModelIndex& idx) {
    if (modelData && editSequence(idx, modelData->useFieldUnits)) modified = true;
}

void SimSequenceItem::deleteRows() {
    if (!modelData) return;
    if (eraseSelectedSequences()) modified = true;
    reportChange();
}

void SimSequenceItem::cloneRows() {
    if (!modelData) return;
    cloneSelectedSequences();
    reportChange();
}

void SimSequenceItem::moveUp() {
    if (moveSelected(-1, QStringLiteral("Move item up"),
                     QStringLiteral("Please select a 'Simulation Sequence' item to move up")))
        modified = true;
}

void SimSequenceItem::moveDown() {
    if (moveSelected(1, QStringLiteral("Move item down"),
                     QStringLiteral("Please select a 'Simulation Sequence' item to move down")))
        modified = true;
}
