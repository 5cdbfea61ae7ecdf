#include "EditWellGeometryItem.h"

#include "model/ModelData.h"

#include <QStandardItem>

void EditWellGeometryItem::setupTable(QWidget* view) {
    headerLabels << QStringList{tr("Well Name"), tr("Radius"),     tr("Origin-X"), tr("Origin-Y"),
                                tr("Origin-Z"),  tr("# segments"), tr("# stages")};
    GuiItem::setupTable(view);
    setColumnWidths({65, 35, 60, 60, 60, 50, 50});
}

void EditWellGeometryItem::populate() {
    if (!modelData) return;
    const auto fixed = [](double v) { return cell(QStringLiteral("%0").arg(v, 0, 'f', 5)); };
    for (const auto& entry : modelData->wellGeometries) {
        const morvellattice::WellGeometry& well = entry.second;
        appendRow({cell(QString::fromUtf8(well.name.c_str())), fixed(well.radius), fixed(well.locationEast),
                   fixed(well.locationNorth), fixed(well.locationTop),
                   cell(QString::number(well.surveyStations.size())), cell(QString::number(well.stages.size()))});
    }
}
