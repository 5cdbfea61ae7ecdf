#pragma once
// The shared part of the edit-only tables of a parametric study's
// variations (rock materials, fluids, stress layers): the study's set-up
// brings its list up to date with the model before each fill, a row's
// record is edited on a copy through the record's dialog and stored only
// when the dialog is accepted; nothing is added, deleted or cloned here.
// Column 0 reads "Yes" or "No" for the record's active flag, column 1 its
// name, the others standard deviations in exponent notation.

#include "form/GuiItem.h"

#include "model/ModelData.h"
#include "study/ParametricStudyData.h"

#include "gorsk/Exception.h"

#include <QDialog>
#include <QMessageBox>
#include <QStandardItem>
#include <QTableView>

// List: the study's list type; Dialog: (row, record*, model, field units,
// parent).
template <class List, class Dialog> class ParamVariationItem : public GuiItem {
public:
    using Record = typename List::value_type;

    ParamVariationItem(morvellattice::ParametricStudyData* study, morvellattice::ModelData* model, bool fieldUnits)
        : GuiItem(model, fieldUnits), study_(study) {}

    virtual QList<QStandardItem*> buildRow(const Record& record) const = 0;

    // The set-up's fill first; a model record it cannot list (a material
    // missing from the rock table) is reported, and the records listed
    // before still get their rows.
    void populate() override {
        try {
            fillFromModel();
        } catch (const Exception& e) {
            QMessageBox::warning(nullptr, QStringLiteral("Parametric Study"), e.message(), QMessageBox::Ok);
        }
        for (const Record& record : list())
            appendRow(buildRow(record));
    }
    void addRow() override {}
    void deleteRows() override {}
    void cloneRows() override {}

protected:
    virtual List& list() const = 0;
    // The set-up's fillMaterialsProps, fillFluidsProps or fillStressProps.
    virtual void fillFromModel() = 0;

    void editVariationRow(const QModelIndex& idx) {
        List& records = list();
        const int row = idx.row();
        if (!idx.isValid() || row < 0 || row >= records.size()) return;
        Record copy = records[row];
        Dialog dialog(row, &copy, modelData, fieldUnits, tableView);
        if (dialog.exec() != QDialog::Accepted) return;
        records[row] = copy;
        replaceRow(row, buildRow(copy));
    }

    // Active, name, then the cells.
    static QList<QStandardItem*> variationRow(bool active, const QString& name, QList<QStandardItem*> cells) {
        cells.prepend(cell(name));
        cells.prepend(cell(active ? QStringLiteral("Yes") : QStringLiteral("No")));
        return cells;
    }
    static QStandardItem* spreadCell(const morvellattice::Distribution& d, int digits) {
        return cell(QString::number(d.stdDev(), 'e', digits));
    }

    morvellattice::ParametricStudyData* study_;
};
