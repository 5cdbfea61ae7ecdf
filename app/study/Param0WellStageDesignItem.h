#pragma once
// Table controller of the stages of one parametric stage-design file (the
// file dialog's working copy), edited in place. Rows as StagePlacementItem.h
// says, the borehole name first, then the stage name; a clone is an exact
// copy. Stages can also slide along their boreholes.

#include "Param0WellStageDesignDlg.h"

#include "dialogs/StagePlacementItem.h"
#include "study/Param0StageDesign.h"

#include <QObject>

class Param0WellStageDesignItem
    : public QObject,
      public StagePlacementItem<morvellattice::Param0BoreholeStageDesign, Param0WellStageDesignDlg> {
    Q_OBJECT

public:
    Param0WellStageDesignItem(morvellattice::ModelData* model, morvellattice::Param0StageDesign* file, bool fieldUnits,
                              QObject* parent)
        : QObject(parent), StagePlacementItem(model, fieldUnits), file_(file) {}

    void setupTable(QWidget* view) override;
    // Add and edit run Param0WellStageDesignDlg on a new record or a copy of
    // the row's; the list and the row change when it is accepted.
    void addRow() override { addPlacement(); }
    void cloneRows() override {
        clonePlacements([](morvellattice::Param0BoreholeStageDesign&) {});
    }
    // Adds offset to the measured depth of every selected stage (unchecked,
    // in the stored unit), then rebuilds the whole table.
    void slideSelectedStages(const double& offset);

    QList<QStandardItem*> buildRow(const morvellattice::Param0BoreholeStageDesign& record) const override;

public slots:
    void editRow(const QModelIndex& idx) override { editPlacement(idx); }

protected:
    QVector<morvellattice::Param0BoreholeStageDesign>* placements() const override {
        return file_ ? &file_->boreholeStageDesign : nullptr;
    }

private:
    morvellattice::Param0StageDesign* file_;
};
