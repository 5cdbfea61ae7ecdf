#pragma once
// One stage of a parametric stage-design file: the borehole that carries it
// (the model's boreholes by name), its name, its stage design (a key of the
// model's stage-design library, matched exactly) and its measured depth (ft
// under field units, else m; shown and stored as held). A borehole or design
// the model no longer has opens unselected. OK refuses a missing borehole,
// then an empty stage name, then a missing design, and otherwise writes the
// record and accepts; any other way out leaves the record as it was.

#include <QDialog>
#include <memory>

namespace Ui {
class Param0WellStageDesignDlgClass;
}

namespace morvellattice {
class ModelData;
class Param0BoreholeStageDesign;
} // namespace morvellattice

class Param0WellStageDesignDlg : public QDialog {
    Q_OBJECT

public:
    // The model is read only here, for the borehole and design names.
    Param0WellStageDesignDlg(morvellattice::ModelData* model, morvellattice::Param0BoreholeStageDesign* record,
                             bool fieldUnits, QWidget* parent = nullptr);
    ~Param0WellStageDesignDlg() override;

private slots:
    void acceptEntries();
    void cancel() { reject(); }

private:
    // A warning under title, then the focus to field.
    void refuse(QWidget* field, const QString& title, const QString& text);

    morvellattice::Param0BoreholeStageDesign* record_;
    bool fieldUnits_;
    std::unique_ptr<Ui::Param0WellStageDesignDlgClass> ui_;
};
