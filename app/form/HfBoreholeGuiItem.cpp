#include "HfBoreholeGuiItem.h"

#include "model/ModelData.h"

#include <QStandardItem>

void HfBoreholeGuiItem::setupTable(QWidget* view) {
    headerLabels << QStringList{tr("name"), tr("Segments"), tr("Radius"), tr("Pressure"), tr("Injec Rate")};
    GuiItem::setupTable(view);
    setColumnWidths({50, 60, 42, 60, 62});
}

void HfBoreholeGuiItem::populate() {
    if (!modelData) return;
    // TODO
}
