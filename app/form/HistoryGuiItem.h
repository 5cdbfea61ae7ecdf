#pragma once
// Table controller of the model's history definitions (historyTableView).

#include "GuiItem.h"

#include <QObject>

namespace morvellattice {
class History;
}

class HistoryGuiItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    HistoryGuiItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    // Adding and editing run the history dialog; an accepted one updates
    // the table.
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;

    QList<QStandardItem*> buildRow(const morvellattice::History& record) const;

public slots:
    void editRow(const QModelIndex& idx) override;
};
