#pragma once
// The study's rock-material variations (materialPropertiesTableView of the
// parametric-study dialog): one row per entry of the set-up's materials,
// filled from the model's main rock and seam materials before each fill and
// edited through ParamRockDlg. Edit only.

#include "ParamRockDlg.h"
#include "ParamVariationItem.h"

#include <QObject>

class ParamRockGuiItem : public QObject, public ParamVariationItem<QList<morvellattice::ParamMaterial>, ParamRockDlg> {
    Q_OBJECT

public:
    ParamRockGuiItem(morvellattice::ParametricStudyData* study, morvellattice::ModelData* model, bool fieldUnits,
                     QObject* parent)
        : QObject(parent), ParamVariationItem(study, model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    QList<QStandardItem*> buildRow(const morvellattice::ParamMaterial& record) const override;

public slots:
    void editRow(const QModelIndex& idx) override { editVariationRow(idx); }

protected:
    QList<morvellattice::ParamMaterial>& list() const override { return study_->ppSetup().materials; }
    void fillFromModel() override { study_->ppSetup().fillMaterialsProps(modelData); }
};
