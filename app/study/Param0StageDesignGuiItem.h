#pragma once
// Table of a parametric study's stage-design sets (the study's
// param0StageDesigns), each edited in Param0StageDesignDlg. Columns: the
// file id; the distinct borehole names, joined with ","; every stage's
// "stage-design" in list order, joined with ","; the top of the first stage
// ('g', six digits, as held; 0 without stages). The same in both unit
// systems.

#include "Param0FileSetItem.h"
#include "Param0StageDesignDlg.h"

#include <QObject>

class Param0StageDesignGuiItem : public QObject,
                                 public Param0FileSetItem<morvellattice::Param0StageDesign, Param0StageDesignDlg> {
    Q_OBJECT

public:
    Param0StageDesignGuiItem(morvellattice::ParametricStudyData* study, morvellattice::ModelData* model,
                             bool fieldUnits, QObject* parent)
        : QObject(parent), Param0FileSetItem(study, model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    QList<QStandardItem*> buildRow(const morvellattice::Param0StageDesign& record) const override;

public slots:
    void editRow(const QModelIndex& idx) override { Param0FileSetItem::editRow(idx); }

protected:
    QVector<morvellattice::Param0StageDesign>* sets() const override;
};
