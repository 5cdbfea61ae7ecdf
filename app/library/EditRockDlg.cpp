#include "EditRockDlg.h"
#include "ui_EditRockDlg.h"

#include "DatasetImport.h"
#include "EditRockGuiItem.h"
#include "LibraryDialog.h"

#include "model/ModelData.h"

EditRockDlg::EditRockDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent)
    : LibraryTableDlg(model, parent), ui_(std::make_unique<Ui::EditMaterialsDlgClass>()) {
    ui_->setupUi(this);
    item_ = new EditRockGuiItem(model, fieldUnits, this);
    connect(ui_->materialTableView, &QTableView::doubleClicked, item_, &EditRockGuiItem::editRow, Qt::DirectConnection);
    item_->setupTable(ui_->materialTableView);
    item_->populate();
    connectButtons({ui_->addBt, ui_->deleteBt, ui_->cloneBt, ui_->okButton, ui_->importBt}, item_);
}

// The controller goes first: its change signal reaches the parent now.
EditRockDlg::~EditRockDlg() { delete item_; }

void EditRockDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (item_ && item_->view()) placeTableAndButtons(this, ui_->materialTableView, ui_->bottonsGb);
}

// Imported rows follow the table's rows; the change mark stays as it was.
void EditRockDlg::importRecords(morvellattice::ModelData& other) {
    if (!model_) return;
    ::importRecords(other.materials, model_->materials,
                    [this](const morvellattice::MaterialProperty& r) { item_->appendRecordRow(r); });
}
