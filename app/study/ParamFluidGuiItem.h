#pragma once
// The study's fluid variations (fluidPropertiesTableView of the
// parametric-study dialog): one row per entry of the set-up's fluids, filled
// from the model's fluid table before each fill and edited through
// ParamFluidDlg. Edit only.

#include "ParamFluidDlg.h"
#include "ParamVariationItem.h"

#include <QObject>

class ParamFluidGuiItem : public QObject, public ParamVariationItem<QVector<morvellattice::ParamFluid>, ParamFluidDlg> {
    Q_OBJECT

public:
    ParamFluidGuiItem(morvellattice::ParametricStudyData* study, morvellattice::ModelData* model, bool fieldUnits,
                      QObject* parent)
        : QObject(parent), ParamVariationItem(study, model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    QList<QStandardItem*> buildRow(const morvellattice::ParamFluid& record) const override;

public slots:
    void editRow(const QModelIndex& idx) override { editVariationRow(idx); }

protected:
    QVector<morvellattice::ParamFluid>& list() const override { return study_->ppSetup().fluids; }
    void fillFromModel() override { study_->ppSetup().fillFluidsProps(modelData->fluids); }
};
