#pragma once
// Table controller of the model's fluid library (fluidTableView): adds and
// edits through FluidDlg; when destroyed after a change it emits
// fluidPropertyChanged once.

#include "FluidDlg.h"
#include "LibraryItem.h"

#include "model/MaterialRecords.h"

#include <QObject>

class EditFluidGuiItem : public QObject, public LibraryItem<morvellattice::FluidProperty, FluidDlg> {
    Q_OBJECT

public:
    EditFluidGuiItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), LibraryItem(model, fieldUnits) {}
    ~EditFluidGuiItem() override;

    void setupTable(QWidget* view) override;
    QList<QStandardItem*> buildRow(const morvellattice::FluidProperty& record) const override;

public slots:
    void editRow(const QModelIndex& idx) override { editLibraryRow(idx); }

signals:
    void fluidPropertyChanged();

protected:
    Library* library() const override;
};
