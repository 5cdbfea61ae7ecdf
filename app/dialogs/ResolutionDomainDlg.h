#pragma once
// One local resolution domain of the model description: a new one (row -1)
// or the record at a row, placed and shaped with the geometry panel (box or
// cylinder). Save checks the name and that the domain is at least two of
// its resolutions thick, writes the record into the model's list and
// accepts; Cancel writes nothing.

#include "GeometryPanel.h"

#include <QDialog>

#include <memory>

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

private:
    void selectInfinitePlane(bool on);
    void selectClosedVolume(bool on);
    void selectShape(int index);
    void saveAndClose();

private:
    void loadSpecification(const morvellattice::ResolutionSpecification& domain);
    void storeSpecification(morvellattice::ResolutionSpecification& domain) const;

    std::unique_ptr<Ui::ResolutionSpec> ui_;
    GeometryPanel panel_;
    morvellattice::ModelData* model_;
    int row_;
    bool fieldUnits_;
    QWidget* inputForm_;
};
