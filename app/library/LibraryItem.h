#pragma once
// The shared operations of the name-keyed library tables (rock materials,
// fluids): rows start in key order, additions and copies are appended, a
// row is found again by the name in its column 0. Record is the library's
// value type, Dialog its record dialog (model, row, record, field units,
// parent).

#include "RecordEntry.h"

#include "form/GuiItem.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QTableView>

#include <map>
#include <string>

template <class Record, class Dialog> class LibraryItem : public GuiItem {
public:
    using Library = std::map<std::string, Record>;
    using GuiItem::GuiItem;

    // The cells of one record's row.
    virtual QList<QStandardItem*> buildRow(const Record& record) const = 0;
    // Appends the record's row; the library and the change mark stay.
    void appendRecordRow(const Record& record) { appendRow(buildRow(record)); }

    void populate() override {
        if (Library* lib = library())
            for (const auto& entry : *lib)
                appendRow(buildRow(entry.second));
    }

    void addRow() override {
        Library* lib = library();
        if (!lib) return;
        Record record;
        Dialog dialog(modelData, -1, &record, fieldUnits, tableView);
        if (dialog.exec() != QDialog::Accepted) return;
        appendRow(buildRow(record));
        lib->insert({record.name, record});
        changed = true;
    }

    // The dialog edits the library's own record; a new name re-files it.
    void editLibraryRow(const QModelIndex& idx) {
        Library* lib = library();
        if (!lib || !idx.isValid()) return;
        const std::string key = nameAt(idx.row());
        auto it = lib->find(key);
        if (it == lib->end()) return;
        Dialog dialog(modelData, idx.row(), &it->second, fieldUnits, tableView);
        if (dialog.exec() != QDialog::Accepted) return;
        replaceRow(idx.row(), buildRow(it->second));
        changed = true;
        if (it->second.name != key) {
            Record moved = it->second;
            lib->erase(it);
            (*lib)[moved.name] = moved;
        }
    }

    void deleteRows() override {
        if (Library* lib = library())
            if (eraseSelectedRecords(*lib, key)) changed = true;
    }

    void cloneRows() override {
        Library* lib = library();
        if (!lib) return;
        const auto rename = [](Record& copy, const std::string&) { return copy.name = cloneName(copy.name); };
        if (cloneSelectedRecords(*lib, key, rename, [this](const Record& r) { return buildRow(r); })) changed = true;
    }

    bool isChanged() const { return changed; }

protected:
    virtual Library* library() const = 0;
    std::string nameAt(int row) const { return key(firstCell(row)); }
    static std::string key(const QString& name) { return name.toStdString(); }
    // Set by an accepted add or edit, or a delete or clone with a selection.
    bool changed = false;
};
