#pragma once
// The variation of one rock material in a parametric study: Active, and for
// Young's modulus, UCS, tensile strength and fracture toughness the
// standard deviation and distribution kind around the model's mean. OK
// writes those into the caller's working copy (never the means or the
// name); Reset shows the rock table's means and spreads again.

#include "ParamEntries.h"

#include <QDialog>
#include <memory>

namespace Ui {
class ParamMaterialsDlgClass;
}

namespace morvellattice {
class ModelData;
class ParamMaterial;
} // namespace morvellattice

class ParamRockDlg : public QDialog {
    Q_OBJECT

public:
    // row: the record's position in the study's material list (not used).
    ParamRockDlg(int row, morvellattice::ParamMaterial* record, morvellattice::ModelData* model, bool fieldUnits,
                 QWidget* parent);
    ~ParamRockDlg() override;

    void loadFromRecord();
    void saveToRecord();

private slots:
    void acceptEntries();
    void resetValues();
    void cancel();

private:
    morvellattice::ParamMaterial* record_;
    morvellattice::ModelData* model_;
    DistributionRows rows_; // Young's modulus, UCS, tensile strength, fracture toughness
    std::unique_ptr<Ui::ParamMaterialsDlgClass> ui_;
};
