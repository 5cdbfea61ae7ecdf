/*
 * Lists the owner's CAD layers as table rows and edits one of them in a modal dialog. A row number
 * is also the index into the layer list, so rows and list must keep the same order.
 */
#include "ImportDXFGuiItem.h"

#include "ImportDxfDlg.h"

#include "core/Kernel.h"
#include "model/CADData.h"

#include <QTableView>

using morvellattice::CADLayer;

ImportDXFGuiItem::ImportDXFGuiItem(morvellattice::ModelData* model, QObject* parent, morvellattice::CADData* layers,
                                   bool fieldUnits)
    : QObject(parent), GuiItem(model, false), layers_(layers), dialogFieldUnits_(fieldUnits) {}

void ImportDXFGuiItem::setupTable(QWidget* view) {
    headerLabels << tr("Layer Name") << tr("Type");
    GuiItem::setupTable(view);
    setColumnWidths({100});
}

void ImportDXFGuiItem::populate() {
    for (const CADLayer& layer : layers_->layers)
        appendRow(buildRow(layer));
}

QList<QStandardItem*> ImportDXFGuiItem::buildRow(const CADLayer& layer) const {
    return {cell(layer.name), cell(CADLayer::kindName(layer.kind))};
}

void ImportDXFGuiItem::editRow(const QModelIndex& idx) {
    const int row = idx.row();
    if (row < 0 || row >= layers_->layers.size()) return;
    ImportDxfDlg dialog(modelData, layers_, row, dialogFieldUnits_, tableView);
    if (dialog.exec() != QDialog::Accepted) return;
    // An accepted dialog has replaced the record in the list, so the row is rebuilt from there,
    // not from the old cells.
    replaceRow(row, buildRow(layers_->layers.at(row)));
    if (morvellattice::Kernel* k = morvellattice::Kernel::me_) k->regenerateSketch();
}
