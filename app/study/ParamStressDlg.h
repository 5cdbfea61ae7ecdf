#pragma once
// The stress variation of one layer (the main rock or a seam) in a
// parametric study: Active, one distribution kind for the whole record, the
// three principal magnitudes (read-only means, typed standard deviations)
// with their gradients, and the dip, dip direction and roll with their
// spreads. The dip and dip direction apply to the orientation component,
// the roll places the roll component, which is never the orientation
// component: choosing the roll's component as the orientation moves the
// roll on (Sigma 1 -> 2 -> 3 -> 1).
//
// OK writes the form into the caller's working copy; Reset writes the
// model's current magnitudes (spread 0, "Gauss") and gradients of the layer
// into it and shows the whole record again, so Cancel after Reset still
// leaves the study's record as it was.

#include <QDialog>
#include <memory>

namespace Ui {
class ParamStressDlgClass;
}

class QButtonGroup;
class QDoubleValidator;

namespace morvellattice {
class ModelData;
class ParamStress;
} // namespace morvellattice

class ParamStressDlg : public QDialog {
    Q_OBJECT

public:
    // row: the record's position in the study's stress list; row r > 0
    // belongs to the model's seam r - 1 (Reset).
    ParamStressDlg(int row, morvellattice::ParamStress* record, morvellattice::ModelData* model, bool fieldUnits,
                   QWidget* parent);
    ~ParamStressDlg() override;

    void loadFromRecord();
    void saveToRecord();

private slots:
    void acceptEntries();
    void resetValues();
    void cancel();
    void applyOrientationSigma1Dip(bool on);
    void applyOrientationSigma2Dip(bool on);
    void applyOrientationSigma3Dip(bool on);

private:
    // Orientation component n (0..2) chosen: the roll leaves n, roll button
    // n is disabled and the other two enabled.
    void orientationChosen(int n);
    // Checks the button of id in group; none checked for an id outside 0..2.
    static void checkComponent(QButtonGroup* group, int id);

    int row_;
    morvellattice::ParamStress* record_;
    morvellattice::ModelData* model_;
    QButtonGroup* orientation_; // ids 0..2: Sigma 1..3
    QButtonGroup* roll_;
    QDoubleValidator* spreadValidators_[3];
    std::unique_ptr<Ui::ParamStressDlgClass> ui_;
};
