#include "EditRockDlg.h"

#include "DatasetImport.h"
#include "EditRockGuiItem.h"
#include "LibraryDialog.h"

#include "model/ModelData.h"

EditRockDlg::EditRockDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent)
    : LibraryTableDlg(model, parent) {
    ui.setupUi(this);
    item_ = new EditRockGuiItem(model, fieldUnits, this);
    setTable(item_);
    connect(ui.materialTableView, &QTableView::doubleClicked, item_, &EditRockGuiItem::editRow, Qt::DirectConnection);
    item_->setupTable(ui.materialTableView);
    item_->populate();
    connectToParent(item_, SIGNAL(materialPropertyChanged()), parent, SLOT(onRockPropertyChanged()));
}

// The controller goes first: its change signal reaches the parent now.
EditRockDlg::~EditRockDlg() { delete item_; }

void EditRockDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (item_ && item_->view()) placeTableAndButtons(this, ui.materialTableView, ui.bottonsGb);
}

// Imported rows follow the table's rows; the change mark stays as it was.
void EditRockDlg::importRecords(morvellattice::ModelData& other) {
    if (!model_) return;
    ::importRecords(other.materials, model_->materials,
                    [this](const morvellattice::MaterialProperty& r) { item_->appendRecordRow(r); });
}
