/*
 * Provides the shared workflow of the text import dialogs. Buttons and dropped files all lead to
 * paste, which splits the clipboard text into lines and calls the subclass's readLine for each one
 * taken. A subclass calls placeColumnWidgets and connectButtons after setting up its form; the
 * slots use table_ and items_, which are null until placeColumnWidgets has run. The records belong
 * to the subclass, the cells to the table's item model, and Reset empties both.
 */
#include "ColumnTextImportDlg.h"

#include "DelimitedText.h"
#include "DragLabel.h"
#include "DropTableView.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTextStream>

ColumnTextImportDlg::ColumnTextImportDlg(QWidget* parent) : QDialog(parent), separators_(tabCommaSemicolon()) {}

void ColumnTextImportDlg::placeColumnWidgets(QTableView*& formView, std::initializer_list<QLabel**> labels) {
    table_ = DropTableView::replace(formView);
    formView = table_;
    for (QLabel** label : labels) {
        *label = DragLabel::replace(*label);
        labels_ << *label;
    }
    items_ = new QStandardItemModel(0, 0, table_);
    table_->setModel(items_);
    // A file dropped on the table skips the file prompt but is otherwise read like an imported
    // one.
    connect(table_, &DropTableView::readFile, this, &ColumnTextImportDlg::readFileToClipboard);
}

void ColumnTextImportDlg::connectButtons(QAbstractButton* pasteBt, QAbstractButton* importBt, QAbstractButton* resetBt,
                                         QAbstractButton* cancelBt) {
    connect(pasteBt, &QAbstractButton::clicked, this, &ColumnTextImportDlg::paste);
    connect(importBt, &QAbstractButton::clicked, this, &ColumnTextImportDlg::importFile);
    connect(resetBt, &QAbstractButton::clicked, this, &ColumnTextImportDlg::resetTable);
    connect(cancelBt, &QAbstractButton::clicked, this, &QDialog::reject);
}

QStandardItem* ColumnTextImportDlg::readOnlyCell(const QString& text) {
    auto* item = new QStandardItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QStandardItem* ColumnTextImportDlg::numberCell(double value) {
    return readOnlyCell(QStringLiteral("%1").arg(value, 0, 'f', 5));
}

bool ColumnTextImportDlg::columnsNamed() {
    if (!table_->columnLabels.isEmpty()) return true;
    QMessageBox::warning(this, QStringLiteral("Warning"), QStringLiteral("Please drag import items to table"),
                         QMessageBox::Ok);
    return false;
}

void ColumnTextImportDlg::paste() {
    if (!columnsNamed()) return;
    // An empty result also stands for a text refused because of an overlong line; that warning has
    // been shown already.
    QString text = clipboardTextToPaste(this);
    if (text.isEmpty()) return;
    // Called after the checks, so a paste that reads nothing leaves the conversions alone, and
    // before the first line, so one set of conversions holds for the whole text.
    takeConversions();
    const QStringList columns = table_->columnLabels;
    const int expected = columns.size();

    QTextStream stream(&text);
    int lineNumber = 0;
    QStringList fields = readDelimitedFields(stream, lineNumber, separators_);
    for (;;) {
        // A last line with the wrong field count is dropped before the question can come up.
        if (stream.atEnd() && fields.size() != expected) break;
        if (fields.size() != expected) {
            const QString question = malformedLineText(lineNumber, fields, expected);
            if (QMessageBox::warning(this, QStringLiteral("Error reading data"), question,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes)
                break;
        }
        // readLine keeps a record and returns its cells in one call, one table row per call. The
        // list can be shorter than the columns when the user went on after a short line.
        items_->appendRow(readLine(fields.mid(0, expected), columns));
        if (stream.atEnd()) break;
        fields = readDelimitedFields(stream, lineNumber, separators_);
    }
}

void ColumnTextImportDlg::importFile() {
    // Checked before the prompt so that the user does not pick a file in vain; paste checks again
    // for dropped files.
    if (!columnsNamed()) return;
    const QString file = askDelimitedTextFile(this);
    if (!file.isEmpty()) readFileToClipboard(file);
}

void ColumnTextImportDlg::readFileToClipboard(const QString& filename) {
    // A false result means an overlong line was reported, and the paste is skipped.
    if (copyFileToClipboard(filename, this)) paste();
}

void ColumnTextImportDlg::resetTable() {
    for (QLabel* label : labels_)
        label->show();
    clearRecords();
    table_->clear();
    items_->clear();
}
