#pragma once
// The joint shear displacement field: on every joint spring an arrow of
// the shear part of the relative movement of its end nodes (see
// PlotItemJointDisplacement), coloured by its length, drawn in inches in
// field units; the threshold and the records are always in metres.
// Keyword "jointShearDisp", menu entry "Joints/Node Shear Displacement
// Field".
//
// Save block "PlotItemJointShearDisplacement" version 1 after the base's:
// permeableOnly (bool), the threshold (double), displacementType (int32),
// then the intersect attribute (from version 1).

#include "FieldRecords.h"
#include "PlotItemJoint.h"

#include "cassel/DI2Vectors.h"

class PlotItemJointShearDisplacement : public PlotItemJoint {
    Q_OBJECT

public:
    explicit PlotItemJointShearDisplacement(QObject* parent = nullptr);

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Joint Shear Displacement Field"); }
    // Forgets what was drawn and the pick records.
    void clear() override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemJointShearDisplacement(parent); }
    QString getKeyword() const override { return QStringLiteral("jointShearDisp"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Joints/Node Shear Displacement Field"), QString(), 0, 0}};
    }

    bool getPermeableOnly() const { return permeableOnly_; }
    double getDisplacementThreshold() const { return displacementThreshold_; }
    int getDisplacementType() const { return displacementType_; }
    morvel3d::DI2Vectors* getVectorDisplay() { return &vectorDisplay_; }
    const FArray<JointValueRecord, 32>& records() const { return records_; }

public slots:
    void setPermeableOnly(bool on);
    void setDispType(int type);
    void setDisplacementThreshold(const double& threshold);

signals:
    void permeableOnlyChanged(bool on);
    void displacementThresholdChanged(const double& threshold);
    void dispTypeChanged(int type);

private:
    void fill() override;

    morvel3d::DI2Vectors vectorDisplay_;
    FArray<JointValueRecord, 32> records_;
    bool permeableOnly_ = false;
    double displacementThreshold_ = 1e30;
    int displacementType_ = 0;
};
