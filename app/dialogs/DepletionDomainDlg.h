#pragma once
// One depletion domain of the model description: a new one (row -1) or the
// entry at a row. Save checks the name, the radii and the height, writes
// the record into the model's list and accepts; Cancel writes nothing.
// Values are shown and stored in the model's unit system.

#include <QDialog>

#include <memory>

namespace morvellattice {
class ModelData;
}
namespace Ui {
class DepletionSpecDlgClass;
}

class DepletionSpecDlg : public QDialog {
    Q_OBJECT

public:
    // inputForm: the model-input form, told of a save through its
    // guiChanged (null when none).
    DepletionSpecDlg(bool editable, morvellattice::ModelData* model, int row, bool fieldUnits, QWidget* parent,
                     QWidget* inputForm = nullptr);
    ~DepletionSpecDlg() override;

private:
    void saveAndClose();
    // With a layer chosen, the seam gives the height, the elevation and the
    // coordinate system.
    void selectLayer(const QString& newLayer);

private:
    std::unique_ptr<Ui::DepletionSpecDlgClass> ui_;
    morvellattice::ModelData* model_;
    int row_;
    QWidget* inputForm_;
};
