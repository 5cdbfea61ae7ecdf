#include "EditFluidDlg.h"

#include "EditFluidGuiItem.h"
#include "LibraryDialog.h"

EditFluidDlg::EditFluidDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent)
    : QDialog(parent), model_(model) {
    ui.setupUi(this);
    item_ = new EditFluidGuiItem(model, fieldUnits, this);
    connect(ui.fluidTableView, &QTableView::doubleClicked, item_, &EditFluidGuiItem::editRow, Qt::DirectConnection);
    item_->setupTable(ui.fluidTableView);
    item_->populate();
    connectToParent(item_, SIGNAL(fluidPropertyChanged()), parent, SLOT(onFluidPropertyChanged()));
}

// The controller goes first: its change signal reaches the parent now.
EditFluidDlg::~EditFluidDlg() { delete item_; }

// The table only: the buttons stay where the form put them.
void EditFluidDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (item_ && item_->view()) ui.fluidTableView->resize(width() - 10, height());
}

void EditFluidDlg::on_addBt_clicked() { item_->addRow(); }
void EditFluidDlg::on_deleteBt_clicked() { item_->deleteRows(); }
void EditFluidDlg::on_cloneBt_clicked() { item_->cloneRows(); }
