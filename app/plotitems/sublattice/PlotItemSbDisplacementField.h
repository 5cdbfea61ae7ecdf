#pragma once
// The sub-lattice nodes' displacements as arrows, relative (since the last
// reset of displacements) or total (PlotItemSbNodeField). Keyword
// "sb-dispField", menu entry "Sub-lattice/Displacement Field".

#include "plotitems/sublattice/PlotItemSbNodeField.h"

class PlotItemSbDisplacementField : public PlotItemSbNodeField {
    Q_OBJECT

public:
    explicit PlotItemSbDisplacementField(QObject* parent = nullptr) : PlotItemSbNodeField(parent, Displacement) {}

    QString getTypeName() const override { return QStringLiteral("SB-Displacement Field"); }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemSbDisplacementField(parent); }
    QString getKeyword() const override { return QStringLiteral("sb-dispField"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Sub-lattice/Displacement Field"), QString(), 0, 0}};
    }

public slots:
    void setDisplacementThreshold(const double& threshold) { setThreshold(threshold); }

signals:
    // The threshold control's partner; never emitted.
    void displacementThresholdChanged(const double& threshold);
};
