#include "LibraryTableDlg.h"

#include "DatasetImport.h"

#include "form/GuiItem.h"

#include "model/ModelData.h"

LibraryTableDlg::LibraryTableDlg(morvellattice::ModelData* model, QWidget* parent) : QDialog(parent), model_(model) {}

LibraryTableDlg::~LibraryTableDlg() = default;

void LibraryTableDlg::on_addBt_clicked() {
    if (table_) table_->addRow();
}
void LibraryTableDlg::on_deleteBt_clicked() {
    if (table_) table_->deleteRows();
}
void LibraryTableDlg::on_cloneBt_clicked() {
    if (table_) table_->cloneRows();
}

void LibraryTableDlg::on_importBt_clicked() {
    morvellattice::ModelData other;
    if (readOtherDataset(this, other)) importRecords(other);
}

void LibraryTableDlg::importFrom(const QString& fileName) {
    morvellattice::ModelData other;
    if (readDatasetFile(fileName, other)) importRecords(other);
}
