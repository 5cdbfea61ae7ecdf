/*
 * Collects pairs of file names in a two-column table and hands them to the caller as a set when
 * the dialog is accepted. Each browse button fills its own line edit, Add turns both edits into
 * one table row, and Save copies the rows into mergeFilePairs before accept(). Until then the
 * table model is the only store, so leaving by Cancel does not touch the set.
 */
#include "SelectCompDesignMergeFilesDlg.h"
#include "ui_SelectCompDesignMergeFilesDlg.h"

#include "WholeRows.h"

#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QStandardItemModel>

namespace {

// Cells are read-only, so a pair is changed by deleting its row and adding a new one.
QStandardItem* fileCell(const QString& text) {
    auto* cell = new QStandardItem(text);
    cell->setEditable(false);
    return cell;
}

} // namespace

SelectCompDesignMergeFilesDlg::SelectCompDesignMergeFilesDlg(const QString& workingDirectory, QWidget* parent)
    : QDialog(parent), workingDirectory(workingDirectory), ui_(std::make_unique<Ui::SelectCompDesignMergeFilesDlg>()) {
    ui_->setupUi(this);
    connect(ui_->addBt, &QPushButton::clicked, this, &SelectCompDesignMergeFilesDlg::addItem);
    connect(ui_->deleteBt, &QPushButton::clicked, this, &SelectCompDesignMergeFilesDlg::deleteSelected);
    connect(ui_->browseStageDesignFileBt, &QPushButton::clicked, this,
            &SelectCompDesignMergeFilesDlg::chooseStageDesignFile);
    connect(ui_->browseSimSequenceFileBt, &QPushButton::clicked, this,
            &SelectCompDesignMergeFilesDlg::chooseSimSequenceFile);
    connect(ui_->saveBt, &QPushButton::clicked, this, &SelectCompDesignMergeFilesDlg::saveFile);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &SelectCompDesignMergeFilesDlg::cancel);
    // The model takes the table view as its parent, so it has to be created after setupUi; it is
    // deleted with the view and needs no delete here.
    rows = new QStandardItemModel(0, 2, ui_->filesTableView);
    rows->setHorizontalHeaderLabels({QStringLiteral("Stage Design Files"), QStringLiteral("Sim. Sequence files")});
    ui_->filesTableView->setModel(rows);
    if (!ui_->filesTableView->selectionModel())
        ui_->filesTableView->setSelectionModel(new QItemSelectionModel(rows, ui_->filesTableView));
    ui_->filesTableView->setColumnWidth(0, 300);
    ui_->filesTableView->setColumnWidth(1, 300);
}

void SelectCompDesignMergeFilesDlg::addItem() {
    // Both cells are created even when an edit is empty, which lets saveFile read item(r, 0) and
    // item(r, 1) without a null check.
    rows->appendRow({fileCell(ui_->stageDesignFileNameEdt->text()), fileCell(ui_->simSequenceFileNameEdt->text())});
    ui_->stageDesignFileNameEdt->clear();
    ui_->simSequenceFileNameEdt->clear();
    ui_->stageDesignFileNameEdt->setFocus();
}

void SelectCompDesignMergeFilesDlg::deleteSelected() { removeWholeSelectedRows(ui_->filesTableView); }

void SelectCompDesignMergeFilesDlg::chooseStageDesignFile() {
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Open File"), workingDirectory,
                                     QStringLiteral("Open Stage Design Merge File (*.xml);;All (*.*)"));
    // A cancelled file dialog returns an empty string; the test then keeps the name already in the
    // edit.
    if (!file.isEmpty()) ui_->stageDesignFileNameEdt->setText(file);
}

void SelectCompDesignMergeFilesDlg::chooseSimSequenceFile() {
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Open File"), workingDirectory,
                                     QStringLiteral("Open Simulation Sequence Merge File (*.xml);;All (*.*)"));
    if (!file.isEmpty()) ui_->simSequenceFileNameEdt->setText(file);
}

void SelectCompDesignMergeFilesDlg::saveFile() {
    if (rows->rowCount() == 0) {
        const auto answer = QMessageBox::warning(this, QStringLiteral("There are no rows of selected files added."),
                                                 QStringLiteral("Hit OK to try it again or Cancel to exit dialog"),
                                                 QMessageBox::Ok | QMessageBox::Cancel);
        // OK goes back to the open dialog so that rows can still be added; Cancel, or closing the
        // warning, rejects the dialog.
        if (answer != QMessageBox::Ok) reject();
        return;
    }
    for (int r = 0; r < rows->rowCount(); ++r)
        mergeFilePairs.insert({rows->item(r, 0)->text(), rows->item(r, 1)->text()});
    accept();
}

SelectCompDesignMergeFilesDlg::~SelectCompDesignMergeFilesDlg() = default;
