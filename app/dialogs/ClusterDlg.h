#pragma once
// One perforation cluster of a borehole segment, placed by its distance
// along the segment (the centre on the straight line from the segment's
// start to its end), with radius, shape, perforations, pressure loss, stage
// name and the joint sets whose fluid nodes it uses. Works on a copy; Save
// appends a new cluster to the segment or replaces the one at its row.
// Values are shown and stored as held, in the model's unit system.

#include "model/WellRecords.h"

#include <QDialog>

#include <memory>

class QDoubleValidator;

namespace morvellattice {
class ModelData;
}
namespace Ui {
class ClusterDlgClass;
}

class ClusterDlg : public QDialog {
    Q_OBJECT

public:
    // row: index in segment->clusters, -1 for a new cluster, whose radius is
    // read from defaultRadius. inputForm: the model-input form, told of each
    // change (null when none).
    ClusterDlg(bool editable, morvellattice::ModelData* model, int row, morvellattice::Segment* segment,
               const double* defaultRadius, bool fieldUnits, QWidget* parent = nullptr, QWidget* inputForm = nullptr);
    ~ClusterDlg() override;

    // The point at distance d from the segment's start towards its end (the
    // start itself for a segment of length 0).
    static DVect3 pointAlong(const morvellattice::Segment& segment, double d);

private:
    void placeAtDistance(double d);
    void saveAndClose();
    void selectCylindrical(bool on);
    void enableSelectFluidNodes(bool on);
    void enablePressureLossCalculation(bool on);

private:
    void fillJointSetTable();
    void loadCluster();
    void saveCluster();
    double segmentLength() const;

    std::unique_ptr<Ui::ClusterDlgClass> ui_;
    morvellattice::ModelData* modelData;
    int row;
    morvellattice::Segment* segment;
    bool editable;
    bool fieldUnits;
    morvellattice::ClusterSpecification cluster;
    QDoubleValidator* perforationFactorValidator = nullptr;
    QWidget* inputForm_;
};
