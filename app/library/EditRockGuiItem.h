#pragma once
// Table controller of the model's rock-material library (materialTableView):
// adds and edits through RockDlg; when destroyed after a change of its own
// (not an import) it emits materialPropertyChanged once.

#include "LibraryItem.h"
#include "RockDlg.h"

#include "model/MaterialRecords.h"

#include <QObject>

class EditRockGuiItem : public QObject, public LibraryItem<morvellattice::MaterialProperty, RockDlg> {
    Q_OBJECT

public:
    EditRockGuiItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), LibraryItem(model, fieldUnits) {}
    ~EditRockGuiItem() override;

    void setupTable(QWidget* view) override;
    QList<QStandardItem*> buildRow(const morvellattice::MaterialProperty& record) const override;

public slots:
    void editRow(const QModelIndex& idx) override { editLibraryRow(idx); }

signals:
    void materialPropertyChanged();

protected:
    Library* library() const override;
};
