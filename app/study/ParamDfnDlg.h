#pragma once
// One fracture network of a parametric study: a FracMan file placed with a
// translation and a rotation about the vertical, the joint properties its
// fractures get (a joint condition of the model, or "User Defined" values,
// typed only then) and the overrides of the stiffness and aperture the file
// carries. OK writes every field (disabled boxes too) into the record once a
// user-defined friction angle is above zero; the active flag is left alone.
// Numbers are shown and stored as held: the unit flag picks captions only.

#include <QDialog>
#include <memory>

namespace Ui {
class ParamDfnDlgClass;
}

namespace morvellattice {
class ModelData;
class ParamDfn;
} // namespace morvellattice

class ParamDfnDlg : public QDialog {
    Q_OBJECT

public:
    // projectPath: the dataset file; Browse starts in its folder.
    ParamDfnDlg(morvellattice::ParamDfn* record, morvellattice::ModelData* model, const QString& projectPath,
                bool fieldUnits, QWidget* parent);
    ~ParamDfnDlg() override;

private slots:
    void acceptEntries();
    void cancel();
    void applyDescription(int index);
    void chooseFile();

private:
    // The five joint-property boxes are typed only for "User Defined".
    void enableJointProperties();
    bool userDefined() const;

    morvellattice::ParamDfn* record_;
    morvellattice::ModelData* model_;
    QString projectPath_;
    std::unique_ptr<Ui::ParamDfnDlgClass> ui_;
};
