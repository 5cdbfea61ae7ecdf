#pragma once
// The tables of simulation sequences in run order (the model's own, those of
// a parametric simulation-sequence file): one row per sequence, its name and
// the well-stages of its first entry, the end of its injection phase (six
// decimals, as held), and "Yes"/"No" for adaptive resolution, the phase (2)
// and the phase (4) equilibration. A new sequence starts from a library
// entry chosen in SimSequenceSelectionDlg (defaults when none is), is named
// by its place in the list, takes the model's resolution domains and is
// edited in SimSequenceDlg, which may save only while no lattice model
// exists; an edit works on a copy of the row's sequence. The move buttons
// (not owned) are enabled only while no lattice model exists and the list
// holds a sequence.

#include "GuiItem.h"

#include <QVector>

#include <functional>

class QWidget;

namespace morvellattice {
struct SimSequence;
}

class SimSequenceTable : public GuiItem {
public:
    SimSequenceTable(morvellattice::ModelData* model, bool fieldUnits) : GuiItem(model, fieldUnits) {}

    QList<QStandardItem*> buildRow(const morvellattice::SimSequence& sequence) const;

    void setMoveButtons(QWidget* up, QWidget* down) {
        moveUpButton = up;
        moveDownButton = down;
    }

protected:
    // The bound list; null when none.
    virtual QVector<morvellattice::SimSequence>* sequences() const = 0;

    // The five headers, the same in both unit systems.
    void setHeaders();
    // The rows of the list in order, then the move buttons by the rule.
    void appendSequenceRows();
    // The move buttons: on exactly when no lattice model exists and, with
    // needSequences, the list is not empty.
    void enableMoveButtons(bool needSequences = true);
    // Composes a new sequence and, when SimSequenceDlg (with captions for
    // dialogFieldUnits) accepts it, appends it and its row and enables the
    // move buttons while no lattice model exists. True when appended.
    bool addSequence(bool dialogFieldUnits);
    // True when the dialog accepted the edit of the row's sequence.
    bool editSequence(const QModelIndex& idx, bool dialogFieldUnits);
    // Removes the selected rows and their sequences, then the button rule;
    // true when a row was selected.
    bool eraseSelectedSequences();
    void cloneSelectedSequences();
    // The highest selected sequence changes place with the one above
    // (step -1) or below (+1), in the list and the table, and is selected;
    // without a selection a warning under title. True when moved.
    bool moveSelected(int step, const QString& title, const QString& text);

    // SimSequenceDlg run on a sequence (true: accepted); the row of one.
    std::function<bool(morvellattice::SimSequence&)> sequenceDialog(bool dialogFieldUnits);
    std::function<QList<QStandardItem*>(const morvellattice::SimSequence&)> rowBuilder() const;

    QWidget* moveUpButton = nullptr;
    QWidget* moveDownButton = nullptr;
};
