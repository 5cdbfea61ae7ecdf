#pragma once
// The sub-lattice nodes' velocities as arrows (PlotItemSbNodeField).
// Keyword "sb-velocityField", menu entry "Sub-lattice/Velocity Field".

#include "plotitems/sublattice/PlotItemSbNodeField.h"

class PlotItemSbVelocityField : public PlotItemSbNodeField {
    Q_OBJECT

public:
    explicit PlotItemSbVelocityField(QObject* parent = nullptr) : PlotItemSbNodeField(parent, Velocity) {}

    QString getTypeName() const override { return QStringLiteral("SB-Velocity Field"); }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemSbVelocityField(parent); }
    QString getKeyword() const override { return QStringLiteral("sb-velocityField"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Sub-lattice/Velocity Field"), QString(), 0, 0}};
    }

public slots:
    void setVelocityThreshold(const double& threshold) { setThreshold(threshold); }

signals:
    // The threshold control's partner; never emitted.
    void velocityThresholdChanged(const double& threshold);
};
