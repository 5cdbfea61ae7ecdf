#pragma once
// Table controller of the model's boreholes (hfBoreholeTableView).

#include "GuiItem.h"

#include <QObject>

namespace morvellattice {
struct HfBorehole;
}

class HfBoreholeGuiItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    HfBoreholeGuiItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    // Adding and editing run HfBoreholeDlg, which writes the record.
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;

    QList<QStandardItem*> buildRow(const morvellattice::HfBorehole& record) const;
    // The row of a borehole the caller has appended to the model.
    void appendRecordRow(const morvellattice::HfBorehole& borehole) { appendRow(buildRow(borehole)); }

public slots:
    void editRow(const QModelIndex& idx) override;
};
