/*
 * Connects the stage-design form to its table controller and fits the table into its group box.
 * The constructor creates the controller after the form and sets up the columns before filling the
 * rows. Import, add, delete and clone are all passed straight to the controller, so the dialog's
 * own work is layout.
 */
#include "EditResourceStageDlg.h"
#include "ui_EditResourceStageDlg.h"

#include "LibraryDialog.h"
#include "StageItem.h"

#include <QTableView>

EditResourceStageDlg::EditResourceStageDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent)
    : QDialog(parent), model_(model), ui_(std::make_unique<Ui::EditResourceStageDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->stagesImportBt, &QPushButton::clicked, this, &EditResourceStageDlg::importFromDataset);
    connect(ui_->stagesAddBt, &QPushButton::clicked, this, &EditResourceStageDlg::addStage);
    connect(ui_->stagesDeleteBt, &QPushButton::clicked, this, &EditResourceStageDlg::deleteStage);
    connect(ui_->stagesCloneBt, &QPushButton::clicked, this, &EditResourceStageDlg::cloneStage);
    connect(ui_->okButton, &QPushButton::clicked, this, &EditResourceStageDlg::acceptEntries);
    item_ = new StageItem(true, model, fieldUnits, this);
    connect(ui_->stagesTableView, &QTableView::doubleClicked, item_, &StageItem::editRow, Qt::DirectConnection);
    item_->setupTable(ui_->stagesTableView);
    item_->populate();
}

// Deleted by hand so that the controller goes while the form's widgets and ui_ still exist.
EditResourceStageDlg::~EditResourceStageDlg() { delete item_; }

// The table sits in the "Stages" group below its title: it keeps the frame's
// width and ends where the frame's table would, 40 pixels above the bottom.
void EditResourceStageDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!item_ || !item_->view()) return;
    // Has to run first: the lines below correct the geometry it gives the table.
    placeTableAndButtons(this, ui_->stagesTableView, ui_->bottonsGb);
    QTableView* table = ui_->stagesTableView;
    // Takes the table's offset inside the group off its height, so that the bottom edge does not
    // move down by that offset. A table at y 20 with height 400 becomes 380 high and ends at 400.
    table->resize(table->width(), table->height() - table->y());
    // The group spans the dialog's width; at a dialog height of 600 it is 562 high.
    ui_->stagesGb->resize(width(), height() - 38);
}

void EditResourceStageDlg::importFromDataset() { item_->importFromDataset(); }
void EditResourceStageDlg::addStage() { item_->addRow(); }
void EditResourceStageDlg::deleteStage() { item_->deleteRows(); }
void EditResourceStageDlg::cloneStage() { item_->cloneRows(); }
