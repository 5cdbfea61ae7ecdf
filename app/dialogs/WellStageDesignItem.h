#pragma once
// Table controller of the stages placed on one well trajectory. It edits the
// record's stage list in place (the trajectory dialog's opener restores the
// record when that dialog is cancelled). Rows as StagePlacementItem.h says,
// the stage name first. Adding needs at least one stage design.

#include "StagePlacementItem.h"
#include "WellStageDesignDlg.h"

#include <QObject>

namespace morvellattice {
class WellGeometry;
} // namespace morvellattice

class WellStageDesignItem : public QObject,
                            public StagePlacementItem<morvellattice::StageMeasureDepth, WellStageDesignDlg> {
    Q_OBJECT

public:
    WellStageDesignItem(morvellattice::ModelData* model, morvellattice::WellGeometry* record, bool fieldUnits,
                        QObject* parent)
        : QObject(parent), StagePlacementItem(model, fieldUnits), record_(record) {}

    void setupTable(QWidget* view) override;
    // Add and edit run WellStageDesignDlg on a new stage or a copy of the
    // row's; the list and the row change when it is accepted.
    void addRow() override;
    // Copies named "<name>-hh:mm:ss.zzz-clone", appended highest source row
    // first.
    void cloneRows() override;

    QList<QStandardItem*> buildRow(const morvellattice::StageMeasureDepth& stage) const override;

public slots:
    void editRow(const QModelIndex& idx) override { editPlacement(idx); }

protected:
    QVector<morvellattice::StageMeasureDepth>* placements() const override;

private:
    morvellattice::WellGeometry* record_;
};
