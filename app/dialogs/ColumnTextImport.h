#pragma once
// What the text imports share: a DropTableView and DragLabels put in the
// place of the form's table view and caption labels, the check that some
// column is named, the reading of the clipboard line by line (fields split
// at tabs, commas and semicolons, empty fields dropped; a line of another
// field count asks whether to go on, the last line is dropped silently), the
// file prompt, a file read through the clipboard, and Reset.

#include <QList>
#include <QStringList>

#include <functional>
#include <initializer_list>

class DropTableView;
class QDialog;
class QLabel;
class QStandardItem;
class QStandardItemModel;
class QTableView;

class ColumnTextImport {
public:
    // Replaces formView and each *label (the pointers then name the new
    // widgets) and sets an empty item model on the table.
    ColumnTextImport(QDialog* dialog, QTableView*& formView, std::initializer_list<QLabel**> labels);

    DropTableView* table() const { return table_; }
    QStandardItemModel* items() const { return items_; }

    // Turns the fields of one line taken (at most one per named column)
    // under the column names into the line's cells.
    using LineReader = std::function<QList<QStandardItem*>(const QStringList& fields, const QStringList& columns)>;
    // Reads the clipboard text, one table row per line taken.
    void paste(const LineReader& readLine);
    // The text file the user picks (start folder: settings "HfGui"/"path"),
    // empty when none is picked or no column is named.
    QString chooseFile();
    // Puts the file's text on the clipboard; a file that does not open
    // leaves the clipboard as it is.
    static void fileToClipboard(const QString& filename);
    // Shows the labels again and empties the column names and the table.
    void reset();

    static QStandardItem* readOnlyCell(const QString& text);
    // A number's cell: fixed notation, 5 decimals.
    static QStandardItem* numberCell(double value);

private:
    bool columnsNamed();

    QDialog* dialog_;
    QList<QLabel*> labels_;
    DropTableView* table_;
    QStandardItemModel* items_;
};
