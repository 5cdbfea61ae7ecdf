#pragma once
// Table controller of the stages placed on one well trajectory. It edits the
// record's stage list in place (the trajectory dialog's opener restores the
// record when that dialog is cancelled). Each row shows the stage, its
// design name and depth, then the main values of that design as the
// library holds them when the row is built (three decimals, values as
// held); a design missing from the library gives the two cells name and
// "Invalid stage design name". Adding needs at least one stage design.

#include "form/GuiItem.h"

#include <QObject>

namespace morvellattice {
class WellGeometry;
struct StageMeasureDepth;
} // namespace morvellattice

class WellStageDesignItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    WellStageDesignItem(morvellattice::ModelData* model, morvellattice::WellGeometry* record, bool fieldUnits,
                        QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits), record_(record) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    // Add and edit run WellStageDesignDlg on a new stage or a copy of the
    // row's; the list and the row change when it is accepted.
    void addRow() override;
    void deleteRows() override;
    // Copies named "<name>-hh:mm:ss.zzz-clone", appended highest source row
    // first.
    void cloneRows() override;

    // The cells after the first: the design name, the depth and the design's
    // values, looked up by exact name.
    static QList<QStandardItem*> stageCells(const morvellattice::ModelData* model,
                                            const morvellattice::StageMeasureDepth& stage);
    QList<QStandardItem*> buildRow(const morvellattice::StageMeasureDepth& stage) const;

public slots:
    void editRow(const QModelIndex& idx) override;

private:
    morvellattice::WellGeometry* record_;
};
