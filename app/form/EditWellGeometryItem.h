#pragma once
// Table controller of the model's well trajectories (wellGeometryTableView).

#include "GuiItem.h"

#include <QObject>

class EditWellGeometryItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    EditWellGeometryItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    // Record dialogs and row operations come with the resource tables.
    void addRow() override {}
    void deleteRows() override {}
    void cloneRows() override {}

public slots:
    void editRow(const QModelIndex& idx) override { Q_UNUSED(idx); }

signals:
    // Boreholes were built from trajectories.
    void updateHFPage();
};
