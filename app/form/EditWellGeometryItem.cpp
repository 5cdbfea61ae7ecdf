#include "EditWellGeometryItem.h"

#include "model/ModelData.h"

#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QTime>

EditWellGeometryItem::~EditWellGeometryItem() {
    if (modified) emit wellGeometryPropertyChanged();
}

void EditWellGeometryItem::setupTable(QWidget* view) {
    headerLabels << QStringList{tr("Well Name"), tr("Radius"),     tr("Origin-X"), tr("Origin-Y"),
                                tr("Origin-Z"),  tr("# segments"), tr("# stages")};
    GuiItem::setupTable(view);
    setColumnWidths({65, 35, 60, 60, 60, 50, 50});
}

QList<QStandardItem*> EditWellGeometryItem::buildRow(const morvellattice::WellGeometry& well) const {
    const auto fixed = [](double v) { return cell(QStringLiteral("%0").arg(v, 0, 'f', 5)); };
    return {cell(QString::fromUtf8(well.name.c_str())),
            fixed(well.radius),
            fixed(well.locationEast),
            fixed(well.locationNorth),
            fixed(well.locationTop),
            cell(QString::number(well.surveyStations.size())),
            cell(QString::number(well.stages.size()))};
}

void EditWellGeometryItem::populate() {
    if (!modelData) return;
    for (const auto& entry : modelData->wellGeometries)
        appendRow(buildRow(entry.second));
}

// Rows are tied to their trajectory by the name in the first column. What was
// built from a trajectory stays in the model when it is deleted.
void EditWellGeometryItem::deleteRows() {
    if (!modelData) return;
    const QList<int> rows = selectedRowsDescending();
    if (!rows.isEmpty()) modified = true;
    for (int r : rows) {
        modelData->wellGeometries.erase(tableView->model()->index(r, 0).data().toString().toStdString());
        removeRow(r);
    }
}

void EditWellGeometryItem::cloneRows() {
    if (!modelData) return;
    const QList<int> rows = selectedRowsDescending();
    if (!rows.isEmpty()) modified = true;
    for (int r : rows) {
        const std::string name = tableView->model()->index(r, 0).data().toString().toStdString();
        const auto found = modelData->wellGeometries.find(name);
        if (found == modelData->wellGeometries.end()) continue;
        morvellattice::WellGeometry copy = found->second;
        copy.name =
            QStringLiteral("%1-%2-clone")
                .arg(QString::fromStdString(name), QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")))
                .toStdString();
        appendRow(buildRow(copy));
        modelData->wellGeometries.emplace(copy.name, copy);
    }
}
