/*
 * Turns delimited clipboard text into table rows for a dialog that owns the form. The constructor
 * swaps the form's widgets for ones that support dragging; the user then names columns by dropping
 * labels on the table, and paste hands each line's fields to the caller's reader. A file takes the
 * same path once fileToClipboard has put its text on the clipboard. The column names held by the
 * table decide how many fields a line should have.
 */
#include "ColumnTextImport.h"

#include "DragLabel.h"
#include "DropTableView.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardItemModel>
#include <QTextStream>

namespace {

// Empty fields vanish and later ones move up: "1,,3" gives two fields, so a table of three columns
// asks about that line. A blank line gives no fields.
QStringList readFields(QTextStream& stream, int& lineNumber) {
    static const QRegularExpression separators(QStringLiteral("(\t)|(,)|(;)"));
    ++lineNumber;
    return stream.readLine().trimmed().split(separators, Qt::SkipEmptyParts);
}

} // namespace

// The form's pointers are passed by reference or by address so that they can be redirected to the
// replacements; pointers copied earlier still name the old widgets.
ColumnTextImport::ColumnTextImport(QDialog* dialog, QTableView*& formView, std::initializer_list<QLabel**> labels)
    : dialog_(dialog) {
    table_ = DropTableView::replace(formView);
    formView = table_;
    for (QLabel** label : labels) {
        *label = DragLabel::replace(*label);
        labels_ << *label;
    }
    items_ = new QStandardItemModel(0, 0, table_);
    table_->setModel(items_);
}

QStandardItem* ColumnTextImport::readOnlyCell(const QString& text) {
    auto* item = new QStandardItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QStandardItem* ColumnTextImport::numberCell(double value) {
    return readOnlyCell(QStringLiteral("%1").arg(value, 0, 'f', 5));
}

bool ColumnTextImport::columnsNamed() {
    if (!table_->columnLabels.isEmpty()) return true;
    QMessageBox::warning(dialog_, QStringLiteral("Warning"), QStringLiteral("Please drag import items to table"),
                         QMessageBox::Ok);
    return false;
}

void ColumnTextImport::paste(const LineReader& readLine) {
    if (!columnsNamed()) return;
    QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    if (text.isEmpty()) return;
    // Taken once, so that all lines of a paste are read under the same columns.
    const QStringList columns = table_->columnLabels;
    const int expected = columns.size();

    QTextStream stream(&text);
    int lineNumber = 0;
    QStringList fields = readFields(stream, lineNumber);
    for (;;) {
        // Ends the paste without a question when the last line has the wrong field count, such as
        // trailing blanks. This holds for a text of one line too.
        if (stream.atEnd() && fields.size() != expected) break;
        if (fields.size() != expected) {
            const QString question =
                QStringLiteral("Line %1: %2.\nExpecting %3 values, read %4 values. Do you want to continue?")
                    .arg(lineNumber)
                    .arg(fields.join(QLatin1Char(',')))
                    .arg(expected)
                    .arg(fields.size());
            // Any answer but Yes stops here, and the rows appended so far stay in the table.
            if (QMessageBox::warning(dialog_, QStringLiteral("Error reading data"), question,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes)
                break;
        }
        // After a Yes, surplus fields are cut off and missing ones stay missing: with three
        // columns, five fields become three but two remain two. The reader must cope with a short
        // list.
        items_->appendRow(readLine(fields.mid(0, expected), columns));
        if (stream.atEnd()) break;
        fields = readFields(stream, lineNumber);
    }
}

QString ColumnTextImport::chooseFile() {
    if (!columnsNamed()) return {};
    QString folder;
    {
        QSettings settings;
        settings.beginGroup(QStringLiteral("HfGui"));
        folder = settings.value(QStringLiteral("path")).toString();
        settings.endGroup();
    }
    return QFileDialog::getOpenFileName(dialog_, QStringLiteral("Open File"), folder,
                                        QStringLiteral("text files (*.csv *.dat *.txt);;All (*.*)"));
}

// Replaces whatever the user had on the clipboard.
void ColumnTextImport::fileToClipboard(const QString& filename) {
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QTextStream stream(&file);
    QApplication::clipboard()->setText(stream.readAll());
}

void ColumnTextImport::reset() {
    for (QLabel* label : labels_)
        label->show();
    table_->clear();
    items_->clear();
}
