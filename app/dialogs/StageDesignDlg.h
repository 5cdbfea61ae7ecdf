#pragma once
// One stage design of the model's library: its cluster design, the number
// and spacing of its clusters and the variable-resolution box around the
// stage with its direction and nesting layers. OK checks the direction
// choice and the name and writes the form into the record it was given (the
// library's own record when editing); Cancel writes nothing. Values are
// shown and stored as held; the field-units flag picks label texts.

#include <QDialog>
#include <QMap>
#include <QString>

#include <memory>

namespace morvellattice {
class ModelData;
struct StageDesign;
} // namespace morvellattice

namespace Ui {
class StageDlgClass;
}

class StageDesignDlg : public QDialog {
    Q_OBJECT

public:
    using Library = QMap<QString, morvellattice::StageDesign>;

    StageDesignDlg(morvellattice::ModelData* model, Library* library, morvellattice::StageDesign* design,
                   bool fieldUnits, bool editMode, QWidget* parent);
    ~StageDesignDlg() override;

private:
    void acceptChecked();
    void enableVariableResolution(bool on);
    void enableOverrideWidth(bool on);
    void selectDipDirUserInput(bool on);
    void enableDimensionFactor(int layers);
    void enableCreateResLayers(bool on);

private:
    void fillClusterDesignCombo(const morvellattice::ModelData* model);
    void loadDesign();
    void saveDesign();
    void findMinimumStressDirection(const morvellattice::ModelData* model);
    // The refusal of the typed name, empty when it may be stored.
    QString nameRefusal(const QString& name) const;

    std::unique_ptr<Ui::StageDlgClass> ui_;
    Library* library;
    morvellattice::StageDesign* design;
    bool fieldUnits;
    bool editMode;
    bool stressNotInitialized = false;
    // The dip direction of the least principal stress, degrees (0 when the
    // model's stresses are all 0).
    double minStressDipDirection = 0.0;
};
