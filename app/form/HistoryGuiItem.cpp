#include "HistoryGuiItem.h"

#include "model/ModelData.h"

#include <QStandardItem>

void HistoryGuiItem::setupTable(QWidget* view) {
    headerLabels << tr("History Description");
    GuiItem::setupTable(view);
    setColumnWidths({280});
}

QList<QStandardItem*> HistoryGuiItem::buildRow(const morvellattice::History& history) const {
    const QString text = history.label(modelData, history.location, false);
    QStandardItem* description = cell(text);
    description->setToolTip(text);
    return {description};
}

void HistoryGuiItem::populate() {
    if (!modelData) return;
    for (const morvellattice::History& history : modelData->histories)
        appendRow(buildRow(history));
}

void HistoryGuiItem::deleteRows() {
    if (!modelData) return;
    for (int r : selectedRowsDescending()) {
        removeRow(r);
        modelData->histories.erase(modelData->histories.begin() + r);
    }
    reportChange();
}

void HistoryGuiItem::cloneRows() {
    if (!modelData) return;
    for (int r : selectedRowsDescending()) {
        const morvellattice::History copy = modelData->histories[size_t(r)];
        modelData->histories.push_back(copy);
        appendRow(buildRow(copy));
    }
    reportChange();
}
