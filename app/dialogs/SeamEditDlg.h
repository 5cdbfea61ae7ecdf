#pragma once
// One seam of the model description (new at row -1, or the seam at a row):
// name, rock material, placement and shape (the geometry panel), spring
// model, in-situ stress, pore-pressure initialisation and Carter leak-off.
// Save checks that the three stress directions are orthogonal and that a
// material is chosen, then writes the seam into the model's list and tells
// the form; Cancel writes nothing. Values are shown and stored in the
// model's unit system. A seam read from a DXF file keeps its placement,
// geometry and faces.

#include "GeometryPanel.h"

#include "gorsk/Vector.h"

#include <QDialog>

#include <memory>

namespace morvellattice {
class ModelData;
class Seam;
} // namespace morvellattice
namespace Ui {
class seamEditDlgClass;
}

class SeamEditDlg : public QDialog {
    Q_OBJECT

public:
    // editable: Save is enabled (no lattice built yet). inputForm: the
    // model-input form, read for its sub-lattice box and told of a save
    // through its guiChanged (null when none).
    SeamEditDlg(bool editable, morvellattice::ModelData* model, int row, bool fieldUnits, QWidget* parent,
                QWidget* inputForm = nullptr);
    ~SeamEditDlg() override;

    // The unit directions of three (magnitude, dip direction, dip) stresses
    // are pairwise orthogonal within 1e-5.
    static bool stressDirectionsOrthogonal(const DVect3& s1, const DVect3& s2, const DVect3& s3);

public slots:
    void seamTypeChanged(int type);

private:
    void selectSeamInfinitePlane(bool on);
    void selectSeamClosedVolume(bool on);
    void selectShape(int index);
    void selectMaterial(const QString& name);
    void selectSpringModel(const QString& name);
    void enablePressureActive(bool on);
    void enableGradientPressure(bool on);
    void enableLeakoffActive(bool on);
    void saveAndClose();

private:
    void fillMaterialCombo();
    void loadSeam(const morvellattice::Seam& seam);
    void storeSeam(morvellattice::Seam& seam) const;
    void enablePressureGradient();

    std::unique_ptr<Ui::seamEditDlgClass> ui_;
    GeometryPanel panel_;
    morvellattice::ModelData* model_;
    int row_;
    int materialIndex_ = 0;
    QWidget* inputForm_;
};
