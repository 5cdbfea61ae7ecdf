#pragma once
// Table controller of the survey stations of one well trajectory. It works
// on its own list (stations), which the trajectory dialog fills from the
// record before setupTable and copies back when it saves, so a cancelled
// trajectory dialog drops every station change. Six columns (measured
// depth, azimuth, inclination, true vertical depth, northing, easting),
// three decimals, values as held; stations are never sorted or checked.

#include "dialogs/GuiItem.h"

#include "model/WellGeometry.h"

#include <QObject>

#include <vector>

class WellGeoSegmentItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    WellGeoSegmentItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    // Add and edit run WellGeometrySegmentDlg on a new station (six zeros)
    // or a copy of the row's; the list and the row change when it is
    // accepted.
    void addRow() override;
    void deleteRows() override;
    // Exact copies, appended highest source row first.
    void cloneRows() override;

    QList<QStandardItem*> buildRow(const morvellattice::SurveyStation& station) const;

    std::vector<morvellattice::SurveyStation> stations;

public slots:
    void editRow(const QModelIndex& idx) override;
};
