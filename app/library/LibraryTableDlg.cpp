/*
 * Wires a library dialog's buttons to its table controller and sends both ways of reading another
 * dataset, the Import button and a given file name, into the subclass's importRecords.
 */
#include "LibraryTableDlg.h"

#include "DatasetImport.h"
#include "form/GuiItem.h"

#include "model/ModelData.h"

#include <QAbstractButton>

LibraryTableDlg::LibraryTableDlg(morvellattice::ModelData* model, QWidget* parent) : QDialog(parent), model_(model) {}

LibraryTableDlg::~LibraryTableDlg() = default;

void LibraryTableDlg::connectButtons(const Buttons& buttons, GuiItem* table) {
    table_ = table;
    // The lambdas read table_ at the click, so the controller must live as long as the buttons can
    // be clicked.
    connect(buttons.add, &QAbstractButton::clicked, this, [this] { table_->addRow(); });
    connect(buttons.remove, &QAbstractButton::clicked, this, [this] { table_->deleteRows(); });
    connect(buttons.clone, &QAbstractButton::clicked, this, [this] { table_->cloneRows(); });
    connect(buttons.close, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(buttons.import, &QAbstractButton::clicked, this, &LibraryTableDlg::importFromDataset);
}

void LibraryTableDlg::importFromDataset() {
    // The other dataset dies with this call; importRecords must copy what it keeps.
    morvellattice::ModelData other;
    if (readOtherDataset(this, other)) importRecords(other);
}

void LibraryTableDlg::importFrom(const QString& fileName) {
    morvellattice::ModelData other;
    if (readDatasetFile(fileName, other)) importRecords(other);
}
