#include "EditRockDlg.h"
#include "ui_EditRockDlg.h"

#include "DatasetImport.h"
#include "EditRockGuiItem.h"
#include "LibraryDialog.h"

#include "model/ModelData.h"

EditRockDlg::EditRockDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent)
    : QDialog(parent), model_(model), ui_(std::make_unique<Ui::EditMaterialsDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->addBt, &QPushButton::clicked, this, &EditRockDlg::addItem);
    connect(ui_->deleteBt, &QPushButton::clicked, this, &EditRockDlg::deleteSelected);
    connect(ui_->cloneBt, &QPushButton::clicked, this, &EditRockDlg::cloneSelected);
    connect(ui_->okButton, &QPushButton::clicked, this, &EditRockDlg::acceptEntries);
    connect(ui_->importBt, &QPushButton::clicked, this, &EditRockDlg::importFromDataset);
    item_ = new EditRockGuiItem(model, fieldUnits, this);
    connect(ui_->materialTableView, &QTableView::doubleClicked, item_, &EditRockGuiItem::editRow, Qt::DirectConnection);
    item_->setupTable(ui_->materialTableView);
    item_->populate();
}

// The controller goes first: its change signal reaches the parent now.
EditRockDlg::~EditRockDlg() { delete item_; }

void EditRockDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (item_ && item_->view()) placeTableAndButtons(this, ui_->materialTableView, ui_->bottonsGb);
}

void EditRockDlg::addItem() { item_->addRow(); }
void EditRockDlg::deleteSelected() { item_->deleteRows(); }
void EditRockDlg::cloneSelected() { item_->cloneRows(); }

void EditRockDlg::importFromDataset() {
    morvellattice::ModelData other;
    if (readOtherDataset(this, other)) importRecords(other);
}

void EditRockDlg::importFrom(const QString& fileName) {
    morvellattice::ModelData other;
    if (readDatasetFile(fileName, other)) importRecords(other);
}

// Imported rows follow the table's rows; the change mark stays as it was.
void EditRockDlg::importRecords(morvellattice::ModelData& other) {
    if (!model_) return;
    ::importRecords(other.materials, model_->materials,
                    [this](const morvellattice::MaterialProperty& r) { item_->appendRecordRow(r); });
}
