#pragma once
// The joint properties item: one coloured point on every joint spring, at
// the joint/spring intersection or the spring's centre, showing one
// property by valueType: 0 the joint's friction value, 1 its tensile
// strength and 2 its cohesion (MPa, psi in field units), 3 and 4 the
// spring's normal and shear stiffness as stored, 5 1 for a spring excluded
// from the sub-lattice, else 0. Keyword "jointprop", menu entry
// "Joints/Joint Properties".
//
// Save block "PlotItemJointProps" version 1 after the base's: valueType
// (int32), then the intersect attribute (from version 1).

#include "FieldRecords.h"
#include "PlotItemJoint.h"

#include "cassel/DI2PointsContour.h"

class PlotItemJointProps : public PlotItemJoint {
    Q_OBJECT

public:
    explicit PlotItemJointProps(QObject* parent = nullptr);

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Joint Properties"); }
    // Forgets what was drawn and the pick records.
    void clear() override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemJointProps(parent); }
    QString getKeyword() const override { return QStringLiteral("jointprop"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Joints/Joint Properties"), QString(), 0, 0}};
    }

    int getValueType() const { return valueType_; }
    morvel3d::DI2PointsContour* getPointDisplay() { return &pointDisplay_; }
    const FArray<JointPropRecord, 32>& records() const { return records_; }

public slots:
    void setValueType(int type);

signals:
    void valueTypeChanged(int type);

private:
    void fill() override;

    morvel3d::DI2PointsContour pointDisplay_;
    FArray<JointPropRecord, 32> records_;
    int valueType_ = 0;
};
