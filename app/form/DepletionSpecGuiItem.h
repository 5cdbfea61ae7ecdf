#pragma once
// Table controller of the model's depletion domains (depletionTableView).

#include "GuiItem.h"

#include <QObject>

class DepletionSpecGuiItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    DepletionSpecGuiItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    // Record dialogs and row operations come with the resource tables.
    void addRow() override {}
    void deleteRows() override {}
    void cloneRows() override {}

public slots:
    void editRow(const QModelIndex& idx) override { Q_UNUSED(idx); }
};
