#include "SelectCompDesignMergeFilesDlg.h"

#include "WholeRows.h"

#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QStandardItemModel>

namespace {

QStandardItem* fileCell(const QString& text) {
    auto* cell = new QStandardItem(text);
    cell->setEditable(false);
    return cell;
}

} // namespace

SelectCompDesignMergeFilesDlg::SelectCompDesignMergeFilesDlg(const QString& workingDirectory, QWidget* parent)
    : QDialog(parent), workingDirectory(workingDirectory) {
    ui.setupUi(this);
    rows = new QStandardItemModel(0, 2, ui.filesTableView);
    rows->setHorizontalHeaderLabels({QStringLiteral("Stage Design Files"), QStringLiteral("Sim. Sequence files")});
    ui.filesTableView->setModel(rows);
    if (!ui.filesTableView->selectionModel())
        ui.filesTableView->setSelectionModel(new QItemSelectionModel(rows, ui.filesTableView));
    ui.filesTableView->setColumnWidth(0, 300);
    ui.filesTableView->setColumnWidth(1, 300);
}

void SelectCompDesignMergeFilesDlg::on_addBt_clicked() {
    rows->appendRow({fileCell(ui.stageDesignFileNameEdt->text()), fileCell(ui.simSequenceFileNameEdt->text())});
    ui.stageDesignFileNameEdt->clear();
    ui.simSequenceFileNameEdt->clear();
    ui.stageDesignFileNameEdt->setFocus();
}

void SelectCompDesignMergeFilesDlg::on_deleteBt_clicked() { removeWholeSelectedRows(ui.filesTableView); }

void SelectCompDesignMergeFilesDlg::on_browseStageDesignFileBt_clicked() {
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Open File"), workingDirectory,
                                     QStringLiteral("Open Stage Design Merge File (*.xml);;All (*.*)"));
    if (!file.isEmpty()) ui.stageDesignFileNameEdt->setText(file);
}

void SelectCompDesignMergeFilesDlg::on_browseSimSequenceFileBt_clicked() {
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Open File"), workingDirectory,
                                     QStringLiteral("Open Simulation Sequence Merge File (*.xml);;All (*.*)"));
    if (!file.isEmpty()) ui.simSequenceFileNameEdt->setText(file);
}

void SelectCompDesignMergeFilesDlg::on_saveBt_clicked() {
    if (rows->rowCount() == 0) {
        const auto answer = QMessageBox::warning(this, QStringLiteral("There are no rows of selected files added."),
                                                 QStringLiteral("Hit OK to try it again or Cancel to exit dialog"),
                                                 QMessageBox::Ok | QMessageBox::Cancel);
        if (answer != QMessageBox::Ok) reject();
        return;
    }
    for (int r = 0; r < rows->rowCount(); ++r)
        mergeFilePairs.insert({rows->item(r, 0)->text(), rows->item(r, 1)->text()});
    accept();
}
