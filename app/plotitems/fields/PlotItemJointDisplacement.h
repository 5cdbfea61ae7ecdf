#pragma once
// The joint displacement item: one coloured point on every joint spring
// showing how the joint's two sides moved against each other: Delta = the
// displacement of the first end node minus the second's (since the last
// reset, or total), split at the joint plane; the signed normal part
// (opening positive along the reference direction) or the length of the
// shear part, in metres (inches in field units). Springs whose |Delta|
// exceeds the threshold (same unit) are left out. Keyword "jointDispMag",
// menu entry "Joints/Node Displacement Magnitude".
//
// Save block "PlotItemJointDisplacement" version 1 after the base's:
// permeableOnly (bool), the threshold (double), displacementType and
// displayShearMag (int32), then the intersect attribute (from version 1).
// A NaN threshold read from a file is no threshold.

#include "PlotItemJointMovement.h"

#include "cassel/DI2PointsContour.h"

class PlotItemJointDisplacement : public PlotItemJointMovement {
    Q_OBJECT

public:
    explicit PlotItemJointDisplacement(QObject* parent = nullptr);

    void copy(const morvel3d::Entity* other) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Joint Displacement Magnitude"); }
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemJointDisplacement(parent); }
    QString getKeyword() const override { return QStringLiteral("jointDispMag"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Joints/Node Displacement Magnitude"), QString(), 0, 0}};
    }

    int getDisplayShearMag() const { return displayShearMag_; }
    morvel3d::DI2PointsContour* getPointDisplay() { return &pointDisplay_; }

public slots:
    void setDisplacementType(int type);
    void setDisplayShearMag(int shear);

signals:
    void displacementTypeChanged(int type);
    void displayShearMagChanged(int shear);

private:
    // " Shear" or " Normal".
    QString componentCaption() const override;
    void fill() override;

    morvel3d::DI2PointsContour pointDisplay_;
    int displayShearMag_ = 0;
};
