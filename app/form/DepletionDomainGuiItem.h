#pragma once
// Table controller of the model's depletion domains (depletionTableView).

#include "GuiItem.h"

#include <QObject>

namespace morvellattice {
struct DepletionSpecification;
}

class DepletionSpecGuiItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    DepletionSpecGuiItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    // Adding and editing run DepletionSpecDlg (read-only once a lattice
    // exists); an accepted dialog has written the model's list.
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;

    QList<QStandardItem*> buildRow(const morvellattice::DepletionSpecification& record) const;

public slots:
    void editRow(const QModelIndex& idx) override;
};
