#include "EditResourceStageDlg.h"

#include "LibraryDialog.h"
#include "StageItem.h"

#include <QTableView>

EditResourceStageDlg::EditResourceStageDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent)
    : QDialog(parent), model_(model) {
    ui.setupUi(this);
    item_ = new StageItem(true, model, fieldUnits, this);
    connect(ui.stagesTableView, &QTableView::doubleClicked, item_, &StageItem::editRow, Qt::DirectConnection);
    item_->setupTable(ui.stagesTableView);
    item_->populate();
}

EditResourceStageDlg::~EditResourceStageDlg() { delete item_; }

// The table sits in the "Stages" group below its title: it keeps the frame's
// width and ends where the frame's table would, 40 pixels above the bottom.
void EditResourceStageDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!item_ || !item_->view()) return;
    placeTableAndButtons(this, ui.stagesTableView, ui.bottonsGb);
    QTableView* table = ui.stagesTableView;
    table->resize(table->width(), table->height() - table->y());
    ui.stagesGb->resize(width(), height() - 38);
}

void EditResourceStageDlg::on_stagesImportBt_clicked() { item_->importFromDataset(); }
void EditResourceStageDlg::on_stagesAddBt_clicked() { item_->addRow(); }
void EditResourceStageDlg::on_stagesDeleteBt_clicked() { item_->deleteRows(); }
void EditResourceStageDlg::on_stagesCloneBt_clicked() { item_->cloneRows(); }
