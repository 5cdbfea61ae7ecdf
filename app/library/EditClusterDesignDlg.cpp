#include "EditClusterDesignDlg.h"
#include "ui_EditClusterDesignDlg.h"

#include "DatasetImport.h"
#include "EditClusterDesignItem.h"

#include "model/ModelData.h"

EditClusterDesignDlg::EditClusterDesignDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent)
    : QDialog(parent), model_(model), ui_(std::make_unique<Ui::ClusterDesignItemsDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &EditClusterDesignDlg::acceptEntries);
    connect(ui_->cloneBt, &QPushButton::clicked, this, &EditClusterDesignDlg::cloneSelected);
    connect(ui_->deleteBt, &QPushButton::clicked, this, &EditClusterDesignDlg::deleteSelected);
    connect(ui_->addBt, &QPushButton::clicked, this, &EditClusterDesignDlg::addItem);
    connect(ui_->importBt, &QPushButton::clicked, this, &EditClusterDesignDlg::importFromDataset);
    item_ = new EditClusterDesignItem(model, fieldUnits, this);
    connect(ui_->clusterDesignTableView, &QTableView::doubleClicked, item_, &EditClusterDesignItem::editRow,
            Qt::DirectConnection);
    item_->setupTable(ui_->clusterDesignTableView);
    item_->populate();
}

// The controller goes first, while the dialog is whole.
EditClusterDesignDlg::~EditClusterDesignDlg() { delete item_; }

// The view's fixed size bounds the result.
void EditClusterDesignDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (item_ && item_->view()) ui_->clusterDesignTableView->resize(width() - 10, height());
}

void EditClusterDesignDlg::cloneSelected() { item_->cloneRows(); }
void EditClusterDesignDlg::deleteSelected() { item_->deleteRows(); }
void EditClusterDesignDlg::addItem() { item_->addRow(); }

void EditClusterDesignDlg::importFromDataset() {
    morvellattice::ModelData other;
    if (readOtherDataset(this, other)) importRecords(other);
}

void EditClusterDesignDlg::importFrom(const QString& fileName) {
    morvellattice::ModelData other;
    if (readDatasetFile(fileName, other)) importRecords(other);
}

// Each design comes whole, with its installed joint; the stage designs and
// joint sets of the other file stay behind. The change mark stays as it was.
void EditClusterDesignDlg::importRecords(const morvellattice::ModelData& other) {
    if (!model_) return;
    ::importRecords(other.clusterDesigns, model_->clusterDesigns,
                    [this](const morvellattice::ClusterDesign& r) { item_->appendRecordRow(r); });
}
