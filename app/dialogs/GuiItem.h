#pragma once
// The table-controller interface: binds one QTableView to one list of model
// records, one row per record in list order, one read-only text cell per
// column. A row's number is its record's index in the bound list.
//
// Subclasses append their header texts (chosen by fieldUnits at setupTable)
// and call the base setupTable, then set their column widths. The header
// texts do not follow a later setFieldUnits.

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QStringList>

#include <map>
#include <string>

class QStandardItem;
class QTableView;
class QWidget;

namespace morvellattice {
class ModelData;
}

// "%1-%2-clone" with the time of day "hh:mm:ss.zzz": the name of a copy.
std::string cloneName(const std::string& name);
QString cloneName(const QString& name);

class GuiItem {
public:
    GuiItem(morvellattice::ModelData* model, bool fieldUnits) : modelData(model), fieldUnits(fieldUnits) {}
    virtual ~GuiItem() = default;
    GuiItem(const GuiItem&) = delete;
    GuiItem& operator=(const GuiItem&) = delete;

    // Keeps the view, gives it a QStandardItemModel (parented to the view)
    // with one column per header label, alternating row colours, and a
    // selection model when it has none.
    virtual void setupTable(QWidget* view);
    virtual void populate() = 0;
    virtual void addRow() = 0;
    virtual void editRow(const QModelIndex& idx) = 0;
    virtual void deleteRows() = 0;
    virtual void cloneRows() = 0;
    // Removes every row; the header stays.
    virtual void clearRows();
    virtual void refresh();
    virtual void setFieldUnits(bool on);

    // Rows fully covered by the selection, in selection order.
    QList<int> selectedRows() const;

    QTableView* view() const { return tableView; }
    bool usesFieldUnits() const { return fieldUnits; }

    // The program's model-input form, told of every change (its guiChanged)
    // and handed to the record dialogs; set by the form while it lives.
    static void setInputForm(QWidget* form) { inputForm_ = form; }
    static QWidget* inputForm() { return inputForm_; }

protected:
    // Appends one read-only row at the end of the table.
    void appendRow(const QList<QStandardItem*>& cells);
    // The row at index row takes the cells; the old row is removed.
    void replaceRow(int row, const QList<QStandardItem*>& cells);
    void removeRow(int row);
    // selectedRows from the highest row to the lowest, so that removing one
    // never moves a row still to be removed.
    QList<int> selectedRowsDescending() const;
    // Marks the dataset changed through the form, when there is one.
    static void reportChange();
    // Removes the selected rows and the records at their indices, highest
    // first; onErase(r) runs before record r goes.
    template <class List, class OnErase> void eraseSelected(List& list, OnErase onErase) {
        for (int r : selectedRowsDescending()) {
            removeRow(r);
            onErase(r);
            list.erase(list.begin() + r);
        }
    }
    // Appends a copy of each selected record, highest row first, with its
    // row; adjust(copy) runs before the copy is appended.
    template <class List, class Build, class Adjust>
    void appendCopiesOfSelected(List& list, Build build, Adjust adjust) {
        for (int r : selectedRowsDescending()) {
            auto copy = list[r];
            adjust(copy);
            list.push_back(copy);
            appendRow(build(copy));
        }
    }
    // Runs edit(record) (true: accepted) and then appends the record and its
    // row (build(record)). True when appended.
    template <class List, class Record, class Edit, class Build>
    bool appendIfAccepted(List& list, Record& record, Edit edit, Build build) {
        if (!edit(record)) return false;
        list.push_back(record);
        appendRow(build(record));
        return true;
    }
    // Runs edit on a copy of the record at row (true: accepted); then the copy
    // replaces the record and its row. True when replaced.
    template <class List, class Edit, class Build> bool replaceIfAccepted(List& list, int row, Edit edit, Build build) {
        if (row < 0 || row >= int(list.size())) return false;
        auto copy = static_cast<const List&>(list)[row];
        if (!edit(copy)) return false;
        list[row] = copy;
        replaceRow(row, build(copy));
        return true;
    }
    // The name-keyed libraries (std::map or QMap), a row's record found by
    // keyOf(the text of its first cell). Removes the selected rows and their
    // records, highest row first; returns the number of rows removed.
    template <class Library, class KeyOf> int eraseSelectedRecords(Library& library, KeyOf keyOf) {
        const QList<int> rows = selectedRowsDescending();
        for (int r : rows) {
            eraseKey(library, keyOf(firstCell(r)));
            removeRow(r);
        }
        return rows.size();
    }
    // Appends a copy of each selected row's record, highest row first, with
    // its row (build(copy)); rename(copy, key) names the copy and returns its
    // key. Returns the number of copies.
    template <class Library, class KeyOf, class Rename, class Build>
    int cloneSelectedRecords(Library& library, KeyOf keyOf, Rename rename, Build build) {
        int copies = 0;
        for (int r : selectedRowsDescending()) {
            const auto key = keyOf(firstCell(r));
            const auto it = library.find(key);
            if (it == library.end()) continue;
            auto copy = valueOf(it);
            const auto copyKey = rename(copy, key);
            appendRow(build(copy));
            insertKey(library, copyKey, copy);
            ++copies;
        }
        return copies;
    }
    // The text of a row's first cell.
    QString firstCell(int row) const;
    // "%0" filled with format 'g', precision -1 (six significant digits).
    static QString numberCell(double value);
    // A read-only text cell.
    static QStandardItem* cell(const QString& text);
    // Sets the widths of the first columns, each at least its title's
    // width; 0 keeps the view's default.
    void setColumnWidths(std::initializer_list<int> widths);

    morvellattice::ModelData* modelData;
    QStringList headerLabels;
    QTableView* tableView = nullptr;
    bool fieldUnits;

private:
    template <class K, class V> static void eraseKey(std::map<K, V>& m, const K& k) { m.erase(k); }
    template <class K, class V> static void eraseKey(QMap<K, V>& m, const K& k) { m.remove(k); }
    template <class It> static auto valueOf(It it) -> decltype(it->second) { return it->second; }
    template <class It> static auto valueOf(It it) -> decltype(it.value()) { return it.value(); }
    template <class K, class V> static void insertKey(std::map<K, V>& m, const K& k, const V& v) { m.insert({k, v}); }
    template <class K, class V> static void insertKey(QMap<K, V>& m, const K& k, const V& v) { m.insert(k, v); }

    static QWidget* inputForm_;
};
