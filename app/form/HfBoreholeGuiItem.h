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
    // Adding and editing a record open its dialog, which comes with the
    // record dialogs; until then they change nothing.
    void addRow() override {}
    void deleteRows() override;
    void cloneRows() override;

    QList<QStandardItem*> buildRow(const morvellattice::HfBorehole& record) const;
    // The row of a borehole the caller has appended to the model.
    void appendRecordRow(const morvellattice::HfBorehole& borehole) { appendRow(buildRow(borehole)); }

public slots:
    void editRow(const QModelIndex& idx) override { Q_UNUSED(idx); }
};
