#pragma once
// One segment of a borehole, edited in place: start and end points, kind
// (borehole, open-hole completion, perforation tunnels) with the values of
// that kind, the stage name and the clusters (through ClusterGuiItem). Save
// checks the kind's values against the borehole radius and the model
// resolution, writes the form into the segment and sorts its clusters along
// it. Values are shown and stored as held, in the model's unit system.

#include <QDialog>

#include <memory>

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

private:
    void cloneCluster();
    void deleteCluster();
    void addCluster();
    void saveAndClose();
    void selectBorehole(bool on);
    void selectOpenHoleCompletion(bool on);
    void selectPerforationTunnels(bool on);
    void enableLinerInstallInterface(bool on);
    void enableLinerOptions(double d);
    void enableLinerInstallCement(bool on);
    void enableZedEredDesign(bool on);

private:
    enum Kind { BoreholeKind, OpenHoleKind, TunnelKind };
    void showKind(Kind kind, bool on);
    void enableKindButtons();
    bool validateForm();
    void saveToSegment();
    bool refuse(QWidget* field, const QString& text);

    std::unique_ptr<Ui::HfBoreholeSegmentDlgClass> ui_;
    morvellattice::Segment* segment;
    ClusterGuiItem* clusters = nullptr;
    double boreholeRadius;
    bool editable;
    morvellattice::ModelData* model;
};
