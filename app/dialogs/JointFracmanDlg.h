#pragma once
// Pushes a FracMan set's own aperture, normal stiffness and shear stiffness
// onto every fracture of the set, each property only when its override box
// is checked; the fractures otherwise keep the values read from the file.
// Values are shown and written as the set holds them (m or in, GPa/m or
// psi/ft); the field-units flag only picks the texts. The set-level values
// are not written; Cancel leaves the fractures as they were.

#include <QDialog>

#include <memory>

namespace morvellattice {
class JointSetFracman;
}
namespace Ui {
class JointFracmanDlgClass;
}

class JointFracmanDlg : public QDialog {
    Q_OBJECT

public:
    JointFracmanDlg(morvellattice::JointSetFracman* jointSet, bool fieldUnits, QWidget* parent);
    ~JointFracmanDlg() override;

private:
    void saveAndClose();
    void enableOverrideAperture(bool on);
    void enableOverrideNormalStiffness(bool on);
    void enableOverrideShearStiffness(bool on);

private:
    std::unique_ptr<Ui::JointFracmanDlgClass> ui_;
    morvellattice::JointSetFracman* jointSet_;
};
