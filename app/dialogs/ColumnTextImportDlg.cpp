#include "ColumnTextImportDlg.h"

#include "DelimitedText.h"
#include "DragLabel.h"
#include "DropTableView.h"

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
    connect(table_, SIGNAL(readFile(QString)), this, SLOT(readFileToClipboard(QString)));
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

void ColumnTextImportDlg::on_pasteBt_clicked() {
    if (!columnsNamed()) return;
    QString text = clipboardTextToPaste(this);
    if (text.isEmpty()) return;
    takeConversions();
    const QStringList columns = table_->columnLabels;
    const int expected = columns.size();

    QTextStream stream(&text);
    int lineNumber = 0;
    QStringList fields = readDelimitedFields(stream, lineNumber, separators_);
    for (;;) {
        if (stream.atEnd() && fields.size() != expected) break;
        if (fields.size() != expected) {
            const QString question = malformedLineText(lineNumber, fields, expected);
            if (QMessageBox::warning(this, QStringLiteral("Error reading data"), question,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes)
                break;
        }
        items_->appendRow(readLine(fields.mid(0, expected), columns));
        if (stream.atEnd()) break;
        fields = readDelimitedFields(stream, lineNumber, separators_);
    }
}

void ColumnTextImportDlg::on_importBt_clicked() {
    if (!columnsNamed()) return;
    const QString file = askDelimitedTextFile(this);
    if (!file.isEmpty()) readFileToClipboard(file);
}

void ColumnTextImportDlg::readFileToClipboard(const QString& filename) {
    if (copyFileToClipboard(filename, this)) on_pasteBt_clicked();
}

void ColumnTextImportDlg::on_resetBt_clicked() {
    for (QLabel* label : labels_)
        label->show();
    clearRecords();
    table_->clear();
    items_->clear();
}
