/*
 * Turns each simulation-sequence set into one table row and gives the shared table code a pointer
 * to the study's own list, so changes made through it land in the study directly.
 */
#include "Param0SimSequenceItems.h"

#include "dialogs/InjectionSequenceItem.h"

#include <QStandardItem>

void Param0SimSequenceItems::setupTable(QWidget* view) {
    headerLabels << tr("File ID") << tr("No sim. seqs")
                 << (fieldUnits ? tr("Total pumping time (min)") : tr("Total pumping time (sec)"));
    GuiItem::setupTable(view);
    setColumnWidths({120, 120, 150});
}

QList<QStandardItem*> Param0SimSequenceItems::buildRow(const morvellattice::Param0SimSequence& record) const {
    // Sequences whose pumping ends at 30 and 45 show 75; a set without sequences shows 0.
    double total = 0.0;
    for (const morvellattice::SimSequence& sequence : record.simSequenceVect)
        total += injectionPhaseEnd(sequence.injectionSequences);
    return {cell(record.fileId), cell(QString::number(record.simSequenceVect.size())), cell(numberCell(total))};
}

// Null when there is no study.
QVector<morvellattice::Param0SimSequence>* Param0SimSequenceItems::sets() const {
    return study ? &study->ppSetup().param0SimSequences : nullptr;
}
