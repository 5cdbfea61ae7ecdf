#include "EditClusterDesignDlg.h"

#include "DatasetImport.h"
#include "EditClusterDesignItem.h"

#include "model/ModelData.h"

EditClusterDesignDlg::EditClusterDesignDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent)
    : QDialog(parent), model_(model) {
    ui.setupUi(this);
    item_ = new EditClusterDesignItem(model, fieldUnits, this);
    connect(ui.clusterDesignTableView, &QTableView::doubleClicked, item_, &EditClusterDesignItem::editRow,
            Qt::DirectConnection);
    item_->setupTable(ui.clusterDesignTableView);
    item_->populate();
}

// The controller goes first, while the dialog is whole.
EditClusterDesignDlg::~EditClusterDesignDlg() { delete item_; }

// The view's fixed size bounds the result.
void EditClusterDesignDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (item_ && item_->view()) ui.clusterDesignTableView->resize(width() - 10, height());
}

void EditClusterDesignDlg::on_cloneBt_clicked() { item_->cloneRows(); }
void EditClusterDesignDlg::on_deleteBt_clicked() { item_->deleteRows(); }
void EditClusterDesignDlg::on_addBt_clicked() { item_->addRow(); }

void EditClusterDesignDlg::on_importBt_clicked() {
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
