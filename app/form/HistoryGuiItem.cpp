#include "HistoryGuiItem.h"

#include "model/ModelData.h"

#include <QStandardItem>

void HistoryGuiItem::setupTable(QWidget* view) {
    headerLabels << QStringList{tr("History Description")};
    GuiItem::setupTable(view);
    setColumnWidths({280});
}

void HistoryGuiItem::populate() {
    if (!modelData) return;
    for (const morvellattice::History& history : modelData->histories) {
        const QString text = history.label(modelData, history.location, false);
        QStandardItem* description = cell(text);
        description->setToolTip(text);
        appendRow({description});
    }
}
