/*
 * Shows the simulation sequence table and copies entries of another dataset into it. The dialog is
 * usable only when the model has at least one pumping schedule; otherwise the constructor warns
 * and stops before setupUi, so the form's widgets are never made. Later methods therefore test
 * item_ before they touch a widget.
 */
#include "SimSeqResourcesItemsDlg.h"
#include "ui_SimSeqResourcesItemsDlg.h"

#include "DatasetImport.h"
#include "SimSequenceIResourcetem.h"

#include "model/ModelData.h"

#include <QCoreApplication>
#include <QMessageBox>

SimSeqResourcesItemsDlg::SimSeqResourcesItemsDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent)
    : LibraryTableDlg(model, parent), ui_(std::make_unique<Ui::SimSeqResourcesItemsDlgClass>()) {
    ready = model_ && !model_->pumpingSchedules.empty();
    if (!ready) {
        QMessageBox::warning(this, QStringLiteral("Unable to open Simulation Sequence Resource Dialog"),
                             QStringLiteral("You must populate the model with 'Pumping Schedule' resources"));
        return;
    }
    ui_->setupUi(this);
    // The controller needs its table from setupTable before populate() adds the rows.
    item_ = new SimSequenceIResourcetem(model, fieldUnits, this);
    connect(ui_->simSequenceresourceTableView, &QTableView::doubleClicked, item_, &SimSequenceIResourcetem::editRow,
            Qt::DirectConnection);
    item_->setupTable(ui_->simSequenceresourceTableView);
    item_->populate();
    // Filled by position: add, remove, clone, close, import. okButton thus stands for close.
    connectButtons({ui_->addBt, ui_->deleteBt, ui_->cloneBt, ui_->okButton, ui_->importBt}, item_);
}

// Runs before ui_ and the child widgets are destroyed, so item_ goes while its table still exists.
SimSeqResourcesItemsDlg::~SimSeqResourcesItemsDlg() { delete item_; }

void SimSeqResourcesItemsDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (item_ && item_->view()) ui_->simSequenceresourceTableView->resize(width() - 10, height());
}

// Each entry whole, with its injection entries and domains; the schedules
// it names are not looked up. A taken name gets a clone name not in use.
void SimSeqResourcesItemsDlg::importRecords(morvellattice::ModelData& other) {
    if (!model_ || !item_) return;
    for (auto it = other.simSequenceTable.cbegin(); it != other.simSequenceTable.cend(); ++it) {
        // Lets waiting events run between entries; the name is tested after this, so a change they
        // make is seen.
        QCoreApplication::processEvents();
        morvellattice::SimSequence record = it.value();
        const std::string key = it.key().toStdString();
        // The key counts as the name, so record and table key agree.
        record.name = it.key();
        if (model_->simSequenceTable.contains(record.name)) {
            // The clone name is exact to the millisecond only: number it on until it is free.
            record.name = QString::fromStdString(cloneName(key));
            // If "Base" and its clone name are both taken, the next tries are clone names of
            // "Base-2", "Base-3" and so on.
            for (int n = 2; model_->simSequenceTable.contains(record.name); ++n)
                record.name = QString::fromStdString(cloneName(key + "-" + std::to_string(n)));
        }
        // insert() would replace an entry of the same name, hence the search for a free one above.
        model_->simSequenceTable.insert(record.name, record);
        item_->appendRecordRow(record);
    }
}
