#pragma once
// Table controller of the simulation sequences of one parametric
// simulation-sequence file (the file dialog's working copy, not owned),
// edited in place, with the rows, add, edit and moves of SimSequenceTable
// (dialogs/); "Copy from model" appends the model's own sequences. A clone
// keeps its source's name. Nothing is reported to the form; the destructor
// emits simSequencePropertyChanged once when an add or edit was accepted or
// a delete found a selected row.

#include "dialogs/SimSequenceTable.h"

#include "model/SimSequence.h"

#include <QObject>
#include <QVector>

class Param0SimSequenceBoreholeItem : public QObject, public SimSequenceTable {
    Q_OBJECT

public:
    // The owner hands its arrow buttons over (setMoveButtons) right after
    // construction, before setupTable.
    Param0SimSequenceBoreholeItem(QVector<morvellattice::SimSequence>* sequences, morvellattice::ModelData* model,
                                  bool fieldUnits, QObject* parent)
        : QObject(parent), SimSequenceTable(model, fieldUnits), simSequences(sequences) {}
    ~Param0SimSequenceBoreholeItem() override;

    void setupTable(QWidget* view) override;
    void populate() override { appendSequenceRows(); }
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override { cloneSelectedSequences(); }

    void moveUp();
    void moveDown();
    // Appends a copy of each of the model's simulation sequences, in order.
    void copyModelSequences();

    bool modified() const { return sequencesModified; }

signals:
    void simSequencePropertyChanged();

public slots:
    void editRow(const QModelIndex& idx) override;

protected:
    QVector<morvellattice::SimSequence>* sequences() const override { return simSequences; }

private:
    bool sequencesModified = false;
    QVector<morvellattice::SimSequence>* simSequences;
};
