#pragma once
// One segment of a borehole, edited in place: start and end points, kind
// (borehole, open-hole completion, perforation tunnels) with the values of
// that kind, the stage name and the clusters (through ClusterGuiItem). Save
// checks the kind's values against the borehole radius and the model
// resolution, writes the form into the segment and sorts its clusters along
// it. Values are shown and stored as held, in the model's unit system.

#include <QDialog>

class ClusterGuiItem;

namespace morvellattice {
class ModelData;
struct Segment;
} // namespace morvellattice
namespace Ui {
class HfBoreholeSegmentDlgClass;
}

class HfBoreholeSegmentDlg : public QDialog {
    Q_OBJECT

public:
    // boreholeRadius is read once (0.2 when null).
    HfBoreholeSegmentDlg(bool editable, morvellattice::ModelData* model, morvellattice::Segment* segment,
                         const double* boreholeRadius, bool fieldUnits, QWidget* parent = nullptr);
    ~HfBoreholeSegmentDlg() override;

private slots:
    void on_clusterCloneBt_clicked();
    void on_clusterDeleteBt_clicked();
    void on_clusterAddBt_clicked();
    void on_cancelBt_clicked() { reject(); }
    void on_saveBt_clicked();
    void on_boreholeRbt_clicked(bool on);
    void on_openHoleCompletionRbt_clicked(bool on);
    void on_perforationTunnelsRbt_clicked(bool on);
    void on_linerInstallInterfaceChk_clicked(bool on);
    void on_linerThicknessLbDsb_valueChanged(double d);
    void on_linerInstallCementChk_clicked(bool on);
    void on_zedEredDesignActiveCkb_clicked(bool on);

private:
    enum Kind { BoreholeKind, OpenHoleKind, TunnelKind };
    void showKind(Kind kind, bool on);
    void enableKindButtons();
    bool validateForm();
    void saveToSegment();
    bool refuse(QWidget* field, const QString& text);

    Ui::HfBoreholeSegmentDlgClass* ui_;
    morvellattice::Segment* segment;
    ClusterGuiItem* clusters = nullptr;
    double boreholeRadius;
    bool editable;
    morvellattice::ModelData* model;
};
