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

#include "PlotItemJointMovement.h"

#include "cassel/DI2Vectors.h"

class PlotItemJointShearDisplacement : public PlotItemJointMovement {
    Q_OBJECT

public:
    explicit PlotItemJointShearDisplacement(QObject* parent = nullptr);

    void copy(const morvel3d::Entity* other) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Joint Shear Displacement Field"); }
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemJointShearDisplacement(parent); }
    QString getKeyword() const override { return QStringLiteral("jointShearDisp"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Joints/Node Shear Displacement Field"), QString(), 0, 0}};
    }

    morvel3d::DI2Vectors* getVectorDisplay() { return &vectorDisplay_; }

public slots:
    void setDispType(int type);

signals:
    void dispTypeChanged(int type);

private:
    void fill() override;

    morvel3d::DI2Vectors vectorDisplay_;
};
