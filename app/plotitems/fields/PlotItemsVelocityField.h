#pragma once
// The velocity field: one arrow per node (PlotItemNodeVectors) along the
// node's velocity, m/s or ft/s in field units (x 3.28084; the threshold
// likewise); resting nodes are drawn as arrows of length zero. Not cut by
// the cut plane. Keyword "velocityField", menu entry "Velocity Field".
//
// Save block "PlotItemsVelocityField" version 1 after the base's: the
// display's block, then from version 1 the threshold (double; NaN reads
// as none).

#include "PlotItemNodeVectors.h"

class PlotItemsVelocityField : public PlotItemNodeVectors {
    Q_OBJECT

public:
    explicit PlotItemsVelocityField(QObject* parent = nullptr);

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Velocity Field"); }
    bool usesCutPlane() const override { return false; }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemsVelocityField(parent); }
    QString getKeyword() const override { return QStringLiteral("velocityField"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Velocity Field"), QString(), 0, 0}}; }

public slots:
    void setVelocityThreshold(const double& threshold);

signals:
    void velocityThresholdChanged(const double& threshold);

protected:
    Vector vectorKind() const override { return Vector::Velocity; }
    QString vectorWord() const override { return QStringLiteral("Velocity"); }
};
