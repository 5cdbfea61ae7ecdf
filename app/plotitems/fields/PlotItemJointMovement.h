#pragma once
// The common base of the joint displacement items: the relative movement
// Delta of a joint spring's end nodes (since the last reset, or total),
// split at the joint plane, with the permeable-only filter and the
// threshold on |Delta| above which a spring is left out, and their
// controls. Each subclass keeps its own type slot and signal.

#include "FieldRecords.h"
#include "PlotItemJoint.h"

class PlotItemJointMovement : public PlotItemJoint {
    Q_OBJECT

public:
    // "Permeable" when filtered, the type, the component and the unit, then
    // the intersect attribute's lines.
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    // Forgets what was drawn and the pick records.
    void clear() override;

    bool getPermeableOnly() const { return permeableOnly_; }
    double getDisplacementThreshold() const { return displacementThreshold_; }
    int getDisplacementType() const { return displacementType_; }
    const FArray<JointValueRecord, 32>& records() const { return records_; }

public slots:
    void setPermeableOnly(bool on);
    void setDisplacementThreshold(const double& threshold);

signals:
    void permeableOnlyChanged(bool on);
    void displacementThresholdChanged(const double& threshold);

protected:
    explicit PlotItemJointMovement(QObject* parent);

    // Sets the type; false when it is the current one.
    bool changeDisplacementType(int type);
    // Delta of the spring (inches in field units when deltaFieldUnits, else
    // metres) split at its joint (end positions in feet when fieldUnits);
    // false when |Delta| exceeds the threshold.
    bool movement(const morvellattice::ILattice& lattice, const morvellattice::ISpring& spring, bool deltaFieldUnits,
                  bool fieldUnits, JointSpringWalk::MovementParts& parts) const;
    // The pick record of the object just drawn for the spring.
    void addRecord(int64_t index, const morvellattice::ISpring& spring, double value);
    // The permeable-only, threshold and relative or total type rows; the
    // item gives its type's slot and signal.
    void addMovementRows(morvel3d::AWList& list, QWidget* parent, const char* typeSlot, const char* typeSignal);
    // The caption's component after the type, empty by default.
    virtual QString componentCaption() const { return QString(); }

    bool permeableOnly_ = false;
    double displacementThreshold_ = 1e30;
    int displacementType_ = 0;
    FArray<JointValueRecord, 32> records_;
};
