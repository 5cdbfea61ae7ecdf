#pragma once
// Places one stage on a well trajectory: its name, the stage design that
// describes it (a key of the model's stage-design library, matched without
// regard to case and stored in the key's spelling) and the measured depth
// at which it lies (ft under field units, else m; shown and stored as
// held). OK refuses an empty stage name, then a missing design, and
// otherwise writes the record and accepts; any other way out leaves the
// record as it was.

#include <QDialog>

#include <memory>

namespace morvellattice {
class ModelData;
struct StageMeasureDepth;
} // namespace morvellattice
namespace Ui {
class WellStageDesignDlgClass;
}

class WellStageDesignDlg : public QDialog {
    Q_OBJECT

public:
    // The model is read only here, for the library's design names.
    WellStageDesignDlg(morvellattice::ModelData* model, morvellattice::StageMeasureDepth* record, bool fieldUnits,
                       QWidget* parent = nullptr);
    ~WellStageDesignDlg() override;

private:
    void saveAndClose();

private:
    // The item whose text equals name ignoring case, -1 when none.
    int designIndex(const QString& name) const;

    std::unique_ptr<Ui::WellStageDesignDlgClass> ui_;
    morvellattice::StageMeasureDepth* record_;
};
