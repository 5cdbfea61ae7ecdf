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
    // Adding and editing a record open its dialog, which comes with the
    // record dialogs; until then they change nothing.
    void addRow() override {}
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
    void editRow(const QModelIndex& idx) override { Q_UNUSED(idx); }

signals:
    // From the destructor, when sequences were deleted, moved or edited.
    void simSequencePropertyChanged();

private:
    void enableMoveButtons();
    bool modified = false;
    QWidget* moveUpButton = nullptr;
    QWidget* moveDownButton = nullptr;
};
