#pragma once
// The variation of one fluid in a parametric study: Active, and for the flow
// behaviour index, viscosity and flow consistency index the standard
// deviation and distribution kind around the model's mean. OK writes those
// into the caller's working copy (never the means or the name); Reset shows
// the fluid table's means and spreads again.

#include "ParamEntries.h"

#include <QDialog>
#include <memory>

namespace Ui {
class ParamFluidDlgClass;
}

namespace morvellattice {
class ModelData;
class ParamFluid;
} // namespace morvellattice

class ParamFluidDlg : public QDialog {
    Q_OBJECT

public:
    // row: the record's position in the study's fluid list (not used).
    ParamFluidDlg(int row, morvellattice::ParamFluid* record, morvellattice::ModelData* model, bool fieldUnits,
                  QWidget* parent);
    ~ParamFluidDlg() override;

    void loadFromRecord();
    void saveToRecord();

private slots:
    void acceptEntries();
    void resetValues();
    void cancel();

private:
    morvellattice::ParamFluid* record_;
    morvellattice::ModelData* model_;
    DistributionRows rows_; // flow behaviour index, viscosity, flow consistency index
    std::unique_ptr<Ui::ParamFluidDlgClass> ui_;
};
