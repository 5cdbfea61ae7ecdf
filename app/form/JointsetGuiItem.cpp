#include "JointsetGuiItem.h"

#include "model/ModelData.h"

#include <QStandardItem>

void JointsetGuiItem::setupTable(QWidget* view) {
    if (fieldUnits)
        headerLabels << QStringList{tr("Descr."), tr("Label"), tr("East(ft)"), tr("North(ft)"),
                                    tr("Up(ft)"), tr("Dip"),   tr("Dip Dir")};
    else
        headerLabels << QStringList{tr("Descr."), tr("Label"), tr("East(m)"), tr("North(m)"),
                                    tr("Up(m)"),  tr("Dip"),   tr("Dip Dir")};
    GuiItem::setupTable(view);
    setColumnWidths({77, 70, 35, 35, 35, 35, 40});
}

void JointsetGuiItem::populate() {
    if (!modelData) return;
    // TODO
}
