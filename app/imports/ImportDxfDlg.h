#pragma once
// What one layer of a DXF drawing being imported becomes: a joint set
// (joint condition or user strengths, aperture, stiffnesses, two flags), a
// seam (material, in-situ stresses, flat joints, pore pressure, leak-off) or
// nothing. The layer in the drawing's list is written only by a successful
// OK, as a whole new record; nothing else is changed.

#include <QDialog>
#include <memory>

namespace morvellattice {
class CADData;
class CADLayer;
class ModelData;
} // namespace morvellattice
namespace Ui {
class ImportDxfDlgClass;
}

class ImportDxfDlg : public QDialog {
    Q_OBJECT

public:
    // layerIndex: the layer in cadData->layers, -1 for none.
    ImportDxfDlg(morvellattice::ModelData* model, morvellattice::CADData* cadData, int layerIndex, bool fieldUnits,
                 QWidget* parent = nullptr);
    ~ImportDxfDlg() override;

private slots:
    void applyNoneType(bool checked);
    void applySeamType(bool checked);
    void applyJointType(bool checked);
    void applyJointCondition(int index);
    void applyFlatJoint(bool checked);
    void applyPressureActive(bool checked);
    void applyGradientPressure(bool checked);
    void applyLeakoffActive(bool checked);
    void applySeamMaterialType(int index);
    void acceptEntries();
    void cancel();

private:
    void loadLayer(const morvellattice::CADLayer& layer);
    void storeLayer(morvellattice::CADLayer& layer) const;
    void strengthRule();
    void showMaterialLeakoff(const QString& material);

    std::unique_ptr<Ui::ImportDxfDlgClass> ui_;
    morvellattice::ModelData* modelData_;
    morvellattice::CADData* cadData_;
    int layerIndex_;
    bool fieldUnits_;
};

// True when the directions of three principal stresses, each (magnitude,
// dip direction, dip) in degrees, are mutually orthogonal within 1e-9.
bool stressesOrthogonal(const double (&dipDirection)[3], const double (&dip)[3]);
