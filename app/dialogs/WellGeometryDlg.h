#pragma once
// One well trajectory: its name, coordinate system, radius (in under field
// units, else m), origin (ft or m), survey stations and placed stages, shown
// and stored as held. The station table works on a copy that OK writes
// back; the stage table edits the record's stages at once, so the opener
// keeps a copy of an edited record to restore on Cancel. OK refuses an
// empty name, a name holding '-', and a name another trajectory has (when
// editing: any other record's name ignoring case; when adding: an exact key
// of the model's trajectories); otherwise it writes the record and accepts.

#include <QDialog>
#include <QString>

#include <memory>

class WellGeoSegmentItem;
class WellStageDesignItem;

namespace morvellattice {
class ModelData;
class WellGeometry;
} // namespace morvellattice
namespace Ui {
class WellGeometryDlgClass;
}

class WellGeometryDlg : public QDialog {
    Q_OBJECT

public:
    // editMode: record is the stored trajectory itself (false: a new one).
    WellGeometryDlg(morvellattice::ModelData* model, bool editMode, morvellattice::WellGeometry* record,
                    bool fieldUnits, QWidget* parent = nullptr);
    ~WellGeometryDlg() override;

    // The refusal of a trajectory name typed in this dialog or the build
    // dialog (empty, or holding '-'), empty when it may be used.
    static QString nameFault(const QString& name);

private:
    void saveAndClose();
    void addSegment();
    void deleteSegments();
    void cloneSegments();
    void addStage();
    void deleteStages();
    void cloneStages();

private:
    // The refusal of the typed name against the other trajectories.
    QString duplicateFault(const QString& name) const;

    std::unique_ptr<Ui::WellGeometryDlgClass> ui_;
    morvellattice::ModelData* model_;
    bool editMode_;
    morvellattice::WellGeometry* record_;
    WellGeoSegmentItem* stationItem_;
    WellStageDesignItem* stageItem_;
};
