#pragma once
// Table controller of the model's simulation sequences (simSequenceTableView).

#include "GuiItem.h"

#include <QObject>

class SimSequenceItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    SimSequenceItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    // Record dialogs and row operations come with the resource tables.
    void addRow() override {}
    void deleteRows() override {}
    void cloneRows() override {}

    // The move buttons, enabled by populate only while no lattice model
    // exists and the model holds a simulation sequence. Not owned.
    void setMoveButtons(QWidget* up, QWidget* down) {
        moveUpButton = up;
        moveDownButton = down;
    }

public slots:
    void editRow(const QModelIndex& idx) override { Q_UNUSED(idx); }

private:
    QWidget* moveUpButton = nullptr;
    QWidget* moveDownButton = nullptr;
};
