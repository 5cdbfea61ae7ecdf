#pragma once
// The frame of the text imports: a DropTableView and DragLabels put in the
// place of the form's table view and caption labels, the check that some
// column is named, the reading of the clipboard line by line (fields split
// at tabs, commas and semicolons unless set, empty fields dropped; a line of another
// field count asks whether to go on, the last line is dropped silently),
// Import (a file picked, read through the clipboard), a file dropped on the
// table read the same way, Reset and Cancel. A subclass turns the fields of
// each line into its record and the line's cells.

#include <QDialog>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <initializer_list>

class DropTableView;
class QAbstractButton;
class QLabel;
class QStandardItem;
class QStandardItemModel;
class QTableView;

class ColumnTextImportDlg : public QDialog {
    Q_OBJECT

public:
    DropTableView* table() const { return table_; }
    QStandardItemModel* items() const { return items_; }

    static QStandardItem* readOnlyCell(const QString& text);
    // A number's cell: fixed notation, 5 decimals.
    static QStandardItem* numberCell(double value);

    // Puts the file's text on the clipboard (a file that does not open
    // leaves it as it is), then pastes.
    void readFileToClipboard(const QString& filename);

protected:
    explicit ColumnTextImportDlg(QWidget* parent);

    // The field separators of every line (tabs, commas and semicolons
    // unless set).
    void setFieldSeparators(const QRegularExpression& separators) { separators_ = separators; }

    // After setupUi: replaces formView and each *label (the pointers then
    // name the new widgets) and sets an empty item model on the table.
    void placeColumnWidgets(QTableView*& formView, std::initializer_list<QLabel**> labels);
    // After setupUi: the form's Paste, Import, Reset and Cancel buttons.
    void connectButtons(QAbstractButton* pasteBt, QAbstractButton* importBt, QAbstractButton* resetBt,
                        QAbstractButton* cancelBt);

    // Before a paste: the conversions chosen now hold for every line.
    virtual void takeConversions() {}
    // The fields of one line taken (at most one per named column) under the
    // column names: keeps the line's record, returns its cells.
    virtual QList<QStandardItem*> readLine(const QStringList& fields, const QStringList& columns) = 0;
    // Reset: forgets the records read.
    virtual void clearRecords() = 0;

private:
    void paste();
    void importFile();
    void resetTable();
    bool columnsNamed();

    QRegularExpression separators_;
    QList<QLabel*> labels_;
    DropTableView* table_ = nullptr;
    QStandardItemModel* items_ = nullptr;
};
