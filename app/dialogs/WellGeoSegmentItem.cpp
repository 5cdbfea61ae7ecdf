#include "WellGeoSegmentItem.h"

#include "WellGeometrySegmentDlg.h"

#include <QStandardItem>
#include <QTableView>

void WellGeoSegmentItem::setupTable(QWidget* view) {
    if (fieldUnits)
        headerLabels << QStringList{tr("MD (ft)"),  tr("Azimuth (deg.)"), tr("Inclination (deg.)"),
                                    tr("TVD (ft)"), tr("Northing (ft)"),  tr("Easting (ft)")};
    else
        headerLabels << QStringList{tr("MD (m)"),  tr("Azimuth (deg.)"), tr("Inclination (deg.)"),
                                    tr("TVD (m)"), tr("Northing (m)"),   tr("Easting (m)")};
    GuiItem::setupTable(view);
}

QList<QStandardItem*> WellGeoSegmentItem::buildRow(const morvellattice::SurveyStation& s) const {
    QList<QStandardItem*> row;
    for (double v : {s.measuredDepth, s.azimuth, s.inclination, s.trueVerticalDepth, s.northing, s.easting})
        row << cell(QString::number(v, 'f', 3));
    return row;
}

void WellGeoSegmentItem::populate() {
    for (const auto& station : stations)
        appendRow(buildRow(station));
}

void WellGeoSegmentItem::addRow() {
    morvellattice::SurveyStation station;
    WellGeometrySegmentDlg dlg(modelData, &station, fieldUnits, tableView);
    if (dlg.exec() != QDialog::Accepted) return;
    appendRow(buildRow(station));
    stations.push_back(station);
}

void WellGeoSegmentItem::editRow(const QModelIndex& idx) {
    const int row = idx.row();
    if (row < 0 || row >= int(stations.size())) return;
    morvellattice::SurveyStation station = stations[row];
    WellGeometrySegmentDlg dlg(modelData, &station, fieldUnits, tableView);
    if (dlg.exec() != QDialog::Accepted) return;
    stations[row] = station;
    replaceRow(row, buildRow(station));
}

void WellGeoSegmentItem::deleteRows() {
    eraseSelected(stations, [](int) {});
}

void WellGeoSegmentItem::cloneRows() {
    appendCopiesOfSelected(
        stations, [this](const morvellattice::SurveyStation& s) { return buildRow(s); },
        [](morvellattice::SurveyStation&) {});
}
