#pragma once
// The tables of a parametric study's merge-file sets (stage-design sets,
// simulation-sequence sets): one row per set of the study's list, in list
// order, the set's file id first. A new set and a clone take the file id
// "list length + 1" (not compared with the ids in use); a set is edited in
// its Dialog (constructed with (record*, model, field units, parent)) on a
// new record or a copy, stored only when the dialog is accepted. Delete and
// clone work on the selected rows, highest first. The study record belongs
// to the caller and outlives the table.

#include "dialogs/GuiItem.h"
#include "study/ParametricStudy.h"

#include <QDialog>
#include <QTableView>
#include <QVector>

template <class Record, class Dialog> class Param0FileSetItem : public GuiItem {
public:
    Param0FileSetItem(morvellattice::ParametricStudyData* study, morvellattice::ModelData* model, bool fieldUnits)
        : GuiItem(model, fieldUnits), study(study) {}

    virtual QList<QStandardItem*> buildRow(const Record& record) const = 0;

    void populate() override {
        if (QVector<Record>* list = sets())
            for (const Record& record : *list)
                appendRow(buildRow(record));
    }
    void addRow() override {
        QVector<Record>* list = sets();
        if (!list) return;
        Record record;
        record.fileId = nextFileId(*list);
        appendIfAccepted(*list, record, runsDialog(), rowBuilder());
    }
    void editRow(const QModelIndex& idx) override {
        if (QVector<Record>* list = sets()) replaceIfAccepted(*list, idx.row(), runsDialog(), rowBuilder());
    }
    void deleteRows() override {
        if (QVector<Record>* list = sets()) eraseSelected(*list, [](int) {});
    }
    void cloneRows() override {
        if (QVector<Record>* list = sets())
            appendCopiesOfSelected(*list, rowBuilder(), [list](Record& copy) { copy.fileId = nextFileId(*list); });
    }

protected:
    virtual QVector<Record>* sets() const = 0;

    morvellattice::ParametricStudyData* study;

private:
    static QString nextFileId(const QVector<Record>& list) { return QString::number(list.size() + 1); }
    auto rowBuilder() const {
        return [this](const Record& r) { return buildRow(r); };
    }
    auto runsDialog() {
        return [this](Record& record) {
            Dialog dialog(&record, modelData, fieldUnits, tableView);
            return dialog.exec() == QDialog::Accepted;
        };
    }
};
