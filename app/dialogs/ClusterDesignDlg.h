#pragma once
// One cluster design of the model's library: the cluster's shape and
// perforations, the joint installed at each cluster built from it and the
// cluster histories. OK checks the name and the perforation factor and
// writes the form into the record it was given (the library's own record
// when editing); Cancel writes nothing. Values are shown and stored as
// held, in the model's unit system; the field-units flag picks label texts.

#include <QDialog>

#include <memory>

class QDoubleValidator;

namespace morvellattice {
class ModelData;
struct ClusterDesign;
} // namespace morvellattice

namespace Ui {
class ClusterDesignDlgClass;
}

class ClusterDesignDlg : public QDialog {
    Q_OBJECT

public:
    ClusterDesignDlg(morvellattice::ModelData* modelData, bool editMode, morvellattice::ClusterDesign* design,
                     bool fieldUnits, QWidget* parent);
    ~ClusterDesignDlg() override;

private:
    void acceptChecked();
    void selectCylindrical(bool on);
    void enablePressureLossCalculation(bool on);
    void selectDescription(const QString& text);
    void enableInstallJoint(bool on);

private:
    void loadDesign();
    void saveDesign();
    // The refusal of the typed name, empty when it may be stored.
    QString nameRefusal(const QString& name) const;

    std::unique_ptr<Ui::ClusterDesignDlgClass> ui_;
    morvellattice::ModelData* modelData;
    bool editMode;
    morvellattice::ClusterDesign* design;
    QDoubleValidator* perforationFactorValidator;
};
