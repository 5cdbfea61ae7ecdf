#pragma once
// One local resolution domain of the model description: a new one (row -1)
// or the record at a row, placed and shaped with the geometry panel (box or
// cylinder). Save checks the name and that the domain is at least two of
// its resolutions thick, writes the record into the model's list and
// accepts; Cancel writes nothing.

#include "GeometryPanel.h"

#include <QDialog>

namespace morvellattice {
class ModelData;
struct ResolutionSpecification;
} // namespace morvellattice
namespace Ui {
class ResolutionSpec;
}

class ResolutionSpecDlg : public QDialog {
    Q_OBJECT

public:
    // editable is not used: a domain may be saved whether a lattice exists
    // or not. inputForm: the model-input form, told of a save through its
    // guiChanged (null when none).
    ResolutionSpecDlg(bool editable, morvellattice::ModelData* model, int row, bool fieldUnits, QWidget* parent,
                      QWidget* inputForm = nullptr);
    ~ResolutionSpecDlg() override;

public slots:
    void resolutionSpecificationTypeChanged(int type);

private slots:
    void on_infinitePlaneRbt_toggled(bool on);
    void on_closedVolumeRbt_toggled(bool on);
    void on_shapeCb_currentIndexChanged(int index);
    void on_saveBt_clicked();
    void on_cancelBt_clicked();

private:
    void loadSpecification(const morvellattice::ResolutionSpecification& domain);
    void storeSpecification(morvellattice::ResolutionSpecification& domain) const;

    Ui::ResolutionSpec* ui_;
    GeometryPanel panel_;
    morvellattice::ModelData* model_;
    int row_;
    bool fieldUnits_;
    QWidget* inputForm_;
};
