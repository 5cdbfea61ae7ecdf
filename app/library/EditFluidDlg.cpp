/*
 * Wires the fluid library's form to its table controller. The constructor builds the form, then
 * the controller, then the table's columns and finally its rows. After that the button slots and a
 * double click forward to the controller, and the dialog holds no records itself.
 */
#include "EditFluidDlg.h"
#include "ui_EditFluidDlg.h"

#include "EditFluidGuiItem.h"
#include "LibraryDialog.h"

EditFluidDlg::EditFluidDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent)
    : QDialog(parent), model_(model), ui_(std::make_unique<Ui::EditFluidDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->addBt, &QPushButton::clicked, this, &EditFluidDlg::addItem);
    connect(ui_->deleteBt, &QPushButton::clicked, this, &EditFluidDlg::deleteSelected);
    connect(ui_->cloneBt, &QPushButton::clicked, this, &EditFluidDlg::cloneSelected);
    connect(ui_->okButton, &QPushButton::clicked, this, &EditFluidDlg::acceptEntries);
    item_ = new EditFluidGuiItem(model, fieldUnits, this);
    connect(ui_->fluidTableView, &QTableView::doubleClicked, item_, &EditFluidGuiItem::editRow, Qt::DirectConnection);
    item_->setupTable(ui_->fluidTableView);
    item_->populate();
}

// The controller goes first: its change signal reaches the parent now.
EditFluidDlg::~EditFluidDlg() { delete item_; }

// The table only: the buttons stay where the form put them.
void EditFluidDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // item_ is null until the constructor creates it, so an earlier resize leaves the table alone.
    // A dialog 800 wide and 600 high gives a table of 790 by 600.
    if (item_ && item_->view()) ui_->fluidTableView->resize(width() - 10, height());
}

void EditFluidDlg::addItem() { item_->addRow(); }
void EditFluidDlg::deleteSelected() { item_->deleteRows(); }
void EditFluidDlg::cloneSelected() { item_->cloneRows(); }
