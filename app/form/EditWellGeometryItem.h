#pragma once
// Table controller of the model's well trajectories (wellGeometryTableView), keyed
// by the name in the first column.

#include "GuiItem.h"

#include <QObject>

namespace morvellattice {
class WellGeometry;
}

class EditWellGeometryItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    EditWellGeometryItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}
    ~EditWellGeometryItem() override;

    void setupTable(QWidget* view) override;
    void populate() override;
    // Adding and editing a record open its dialog, which comes with the
    // record dialogs; until then they change nothing.
    void addRow() override {}
    void deleteRows() override;
    void cloneRows() override;

    QList<QStandardItem*> buildRow(const morvellattice::WellGeometry& record) const;

public slots:
    void editRow(const QModelIndex& idx) override { Q_UNUSED(idx); }

signals:
    // Boreholes were built from trajectories.
    void updateHFPage();
    // From the destructor, when trajectories were deleted or cloned.
    void wellGeometryPropertyChanged();

private:
    bool modified = false;
};
