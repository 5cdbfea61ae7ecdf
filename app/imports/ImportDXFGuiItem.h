#pragma once
// Table controller of the layers of a DXF drawing being imported: one row
// per layer of the owner's CADData (name, type), edited only, through
// ImportDxfDlg; layers are neither added, deleted nor cloned here.

#include "GuiItem.h"

#include <QObject>

class QStandardItem;

namespace morvellattice {
class CADData;
class CADLayer;
} // namespace morvellattice

class ImportDXFGuiItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    // layers: the owner's, outliving the controller; fieldUnits goes to the
    // layer dialog.
    ImportDXFGuiItem(morvellattice::ModelData* model, QObject* parent, morvellattice::CADData* layers, bool fieldUnits);

    void setupTable(QWidget* view) override;
    void populate() override;
    void addRow() override {}
    void deleteRows() override {}
    void cloneRows() override {}
    QList<QStandardItem*> buildRow(const morvellattice::CADLayer& layer) const;

public slots:
    void editRow(const QModelIndex& idx) override;

private:
    morvellattice::CADData* layers_;
    bool dialogFieldUnits_;
};
