#pragma once
// The study's stress variations (stressTableView of the parametric-study
// dialog): one row per entry of the set-up's stress list, the main rock's
// first and one per seam, built from the model only while the list is empty
// and edited through ParamStressDlg. Edit only.

#include "ParamStressDlg.h"
#include "ParamVariationItem.h"

#include <QObject>

class ParamStressGuiItem : public QObject,
                           public ParamVariationItem<QVector<morvellattice::ParamStress>, ParamStressDlg> {
    Q_OBJECT

public:
    ParamStressGuiItem(morvellattice::ParametricStudyData* study, morvellattice::ModelData* model, bool fieldUnits,
                       QObject* parent)
        : QObject(parent), ParamVariationItem(study, model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    QList<QStandardItem*> buildRow(const morvellattice::ParamStress& record) const override;

public slots:
    void editRow(const QModelIndex& idx) override { editVariationRow(idx); }

protected:
    QVector<morvellattice::ParamStress>& list() const override { return study_->ppSetup().stress; }
    void fillFromModel() override { study_->ppSetup().fillStressProps(modelData); }
};
