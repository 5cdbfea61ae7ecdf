#pragma once
// Table controller of the model's simulation sequences (simSequenceTableView).

#include "GuiItem.h"

#include <QObject>

class QWidget;

namespace morvellattice {
struct SimSequence;
}

class SimSequenceItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    SimSequenceItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}
    ~SimSequenceItem() override;

    void setupTable(QWidget* view) override;
    void populate() override;
    // A new sequence starts from a library entry chosen in
    // SimSequenceSelectionDlg (defaults when none is), named by its row
    // number, with the model's resolution domains, and is edited in
    // SimSequenceDlg; an edit works on a copy of the row's sequence.
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;

    QList<QStandardItem*> buildRow(const morvellattice::SimSequence& record) const;

    // The move buttons, enabled only while no lattice model exists and the
    // model holds a simulation sequence. Not owned.
    void setMoveButtons(QWidget* up, QWidget* down) {
        moveUpButton = up;
        moveDownButton = down;
    }
    // Move the largest selected sequence one place up or down, in the table
    // and in the model; without a selection a warning.
    void moveUp();
    void moveDown();

public slots:
    void editRow(const QModelIndex& idx) override;

signals:
    // From the destructor, when sequences were deleted, moved or edited.
    void simSequencePropertyChanged();

private:
    void enableMoveButtons();
    bool modified = false;
    QWidget* moveUpButton = nullptr;
    QWidget* moveDownButton = nullptr;
};
