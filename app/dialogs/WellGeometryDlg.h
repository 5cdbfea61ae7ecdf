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

private slots:
    void on_okBt_clicked();
    void on_cancelBt_clicked();
    void on_segmentAddBt_clicked();
    void on_segmentDeleteBt_clicked();
    void on_segmentCloneBt_clicked();
    void on_stagesAddBt_clicked();
    void on_stagesDeleteBt_clicked();
    void on_stagesCloneBt_clicked();

private:
    // The refusal of the typed name against the other trajectories.
    QString duplicateFault(const QString& name) const;

    Ui::WellGeometryDlgClass* ui_;
    morvellattice::ModelData* model_;
    bool editMode_;
    morvellattice::WellGeometry* record_;
    WellGeoSegmentItem* stationItem_;
    WellStageDesignItem* stageItem_;
};
