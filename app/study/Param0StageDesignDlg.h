#pragma once
// One stage-design file of a parametric study: its file id and its stages on
// boreholes, composed on a working copy: stages fetched from a well
// trajectory of the model onto a chosen borehole, slid along the borehole by
// a measured-depth offset (in the stored unit, feet or meters), added,
// edited, deleted and cloned through Param0WellStageDesignItem. Save refuses
// a file id that is not a plain file name (an empty one is kept) and writes
// it and the working copy into the record; any other way out leaves the
// record as it was.

#include "study/Param0StageDesign.h"

#include <QDialog>
#include <memory>

namespace Ui {
class Param0StageDesignDlgClass;
}

namespace morvellattice {
class ModelData;
} // namespace morvellattice
class Param0WellStageDesignItem;

class Param0StageDesignDlg : public QDialog {
    Q_OBJECT

public:
    Param0StageDesignDlg(morvellattice::Param0StageDesign* record, morvellattice::ModelData* model, bool fieldUnits,
                         QWidget* parent = nullptr);
    ~Param0StageDesignDlg() override;

    const morvellattice::Param0StageDesign& workingCopy() const { return working_; }

private slots:
    void saveFile();
    void getStageDesign();
    void slideStages();
    void addStage();
    void deleteStage();
    void cloneStage();

private:
    morvellattice::ModelData* model_;
    morvellattice::Param0StageDesign* record_;
    morvellattice::Param0StageDesign working_;
    bool fieldUnits_;
    Param0WellStageDesignItem* stages_;
    std::unique_ptr<Ui::Param0StageDesignDlgClass> ui_;
};
