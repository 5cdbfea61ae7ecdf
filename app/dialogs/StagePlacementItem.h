#pragma once
// The stage-placement tables: one row per stage placed at a measured depth
// with a design of the model's stage-design library, followed by that
// design's main values as the library holds them when the row is built
// (three decimals, values as held); a design missing from the library gives
// the two cells first text and "Invalid stage design name". The two bindings
// (a well trajectory's stages, a parametric stage-design file's placements
// on boreholes) differ in their list, record, record dialog and the clone's
// name; the rest is here.

#include "GuiItem.h"

#include <QDialog>
#include <QTableView>
#include <QVector>

namespace morvellattice {
struct StageMeasureDepth;
}

class StagePlacementCells : public GuiItem {
public:
    StagePlacementCells(morvellattice::ModelData* model, bool fieldUnits) : GuiItem(model, fieldUnits) {}

    // The headers from the depth on: depth, cluster design ... resolution
    // height, and with width the override flag and resolution width.
    static QStringList valueHeaders(bool fieldUnits, bool withWidth);
    // The cells after the first: the design name, the depth and the design's
    // values (with width also its override-width flag and resolution width),
    // the design looked up by exact name.
    static QList<QStandardItem*> stageCells(const morvellattice::ModelData* model,
                                            const morvellattice::StageMeasureDepth& stage, bool withWidth);
};

// Record: the list's element; Dialog: its record dialog, constructed with
// (model, record*, field units, parent). Adds, edits, deletes and clones
// through the bound list, which the subclass gives (null: nothing bound).
template <class Record, class Dialog> class StagePlacementItem : public StagePlacementCells {
public:
    StagePlacementItem(morvellattice::ModelData* model, bool fieldUnits) : StagePlacementCells(model, fieldUnits) {}

    virtual QList<QStandardItem*> buildRow(const Record& record) const = 0;

    void populate() override {
        if (QVector<Record>* list = placements())
            for (const Record& record : *list)
                appendRow(buildRow(record));
    }
    void deleteRows() override {
        if (QVector<Record>* list = placements()) eraseSelected(*list, [](int) {});
    }

protected:
    virtual QVector<Record>* placements() const = 0;

    // Runs the dialog on a new record; appends it and its row when accepted.
    void addPlacement() {
        Record record;
        if (QVector<Record>* list = placements()) appendIfAccepted(*list, record, runsDialog(), rowBuilder());
    }
    // Runs the dialog on a copy of the row's record; the record and the row
    // are replaced when it is accepted.
    void editPlacement(const QModelIndex& idx) {
        if (QVector<Record>* list = placements()) replaceIfAccepted(*list, idx.row(), runsDialog(), rowBuilder());
    }
    // Appends a copy of each selected record (adjust(copy) first), highest
    // source row first.
    template <class Adjust> void clonePlacements(Adjust adjust) {
        if (QVector<Record>* list = placements()) appendCopiesOfSelected(*list, rowBuilder(), adjust);
    }

private:
    auto rowBuilder() const {
        return [this](const Record& r) { return buildRow(r); };
    }
    auto runsDialog() {
        return [this](Record& record) {
            Dialog dialog(modelData, &record, fieldUnits, tableView);
            return dialog.exec() == QDialog::Accepted;
        };
    }
};
