#pragma once
// One joint set of the model description: a new statistical set (row -1),
// the set at a row (a statistical set without single joints, a FracMan set
// or a DXF set), or, in initial-cracks mode (row -1), one statistical set
// at the centre of every perforation cluster of every borehole, each named
// by its cluster and added to the cluster's joint-set include list.
//
// Values are shown and stored in the model's unit system; the field-units
// flag only picks the unit texts. A joint condition other than "User
// Defined" fixes the five joint properties (its friction angle, zeros for
// the others). Save checks the form, writes the set and tells the form
// (guiChanged); for a FracMan set it then offers to push the aperture and
// stiffnesses onto the set's fractures (JointFracmanDlg). Cancel writes
// nothing, but the nine geometry and stiffness spin boxes report each change
// to the form at once (valueChanged), as typing in the form itself does.
//
// An edit keeps what the form does not show: the item id (clusters name sets
// by it), the file name, the well-trajectory mark, a statistical set's
// translation and rotations, and an imported set's reference point, count
// and gap.

#include <QDialog>

#include <memory>

namespace morvellattice {
class ModelData;
class JointSet;
class JointSetStat;
} // namespace morvellattice
namespace Ui {
class JointsetDlgClass;
}

class JointsetDlg : public QDialog {
    Q_OBJECT

public:
    // editable: Save is enabled (no lattice built yet). inputForm: the
    // model-input form told of changes (null when none).
    JointsetDlg(bool editable, morvellattice::ModelData* model, int row, bool fieldUnits, QWidget* parent,
                bool initialCracks = false, QWidget* inputForm = nullptr);
    ~JointsetDlg() override;

private:
    void selectDescription(const QString& text);
    void selectShapeCircular(bool checked);
    void enableFiniteStiffness(bool checked);
    void saveAndClose();

private:
    void loadJointSet(const morvellattice::JointSet& set);
    void applyDescription(const QString& text);
    // The form into t; the statistical part only when statistical is set.
    void storeJointSet(morvellattice::JointSetStat& t, bool statistical) const;
    // The first check the form fails, with its message shown; false then.
    bool formAccepted(const morvellattice::JointSetStat& working, bool imported);
    void createInitialCracks(morvellattice::JointSetStat& working);
    void setUnitTexts(bool fieldUnits);
    void connectChangeReports();
    // The set the dialog edits, null for a new one.
    morvellattice::JointSet* editedSet() const;

    std::unique_ptr<Ui::JointsetDlgClass> ui_;
    morvellattice::ModelData* modelData_;
    int row_;
    bool initialCracks_;
    QWidget* inputForm_;
};
