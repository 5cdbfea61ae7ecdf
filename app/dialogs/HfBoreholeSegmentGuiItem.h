#pragma once
// Table controller of a borehole's segments in the borehole dialog. It works
// on a list of its own (segments), which the dialog fills from the borehole
// and copies back on Save, so a cancelled borehole dialog changes nothing;
// segments are added and edited through HfBoreholeSegmentDlg. Nothing here
// marks the dataset changed.

#include "GuiItem.h"

#include "model/WellRecords.h"

#include <QObject>

#include <vector>

class HfBoreholeSegmentGuiItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    HfBoreholeSegmentGuiItem(bool geometryEditable, morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits), geometryEditable(geometryEditable) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;

    static QList<QStandardItem*> buildRow(const morvellattice::Segment& segment);
    // The segment an add starts from: the defaults, starting where the last
    // segment ends, with a casing wall thickness of the borehole radius.
    morvellattice::Segment newSegment() const;

    std::vector<morvellattice::Segment> segments;
    // The radius of the borehole being edited, as the dialog opened.
    double boreholeRadius = 0.2;

public slots:
    void editRow(const QModelIndex& idx) override;

private:
    bool geometryEditable;
};
