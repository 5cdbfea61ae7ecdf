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
    eraseSelected(modelData->histories, [](int) {});
    reportChange();
}

void HistoryGuiItem::cloneRows() {
    if (!modelData) return;
    appendCopiesOfSelected(
        modelData->histories, [this](const morvellattice::History& h) { return buildRow(h); }, [](auto&) {});
    reportChange();
}
