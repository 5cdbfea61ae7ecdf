#pragma once
// The zones of the sub-lattice's zone grid coloured by a component of the
// zone stress tensor of the sub-lattice's springs (Pa, psi in field units):
// the principal magnitude, the largest, middle or smallest principal value,
// or xx, xy, xz, yy, yz, zz. No reference stress is added. Keyword
// "sbstrsscont", menu entry "Sub-lattice/Stress Contours".
//
// "Current minus Stored": the model keeps no stored spring forces, so the
// setting is kept and saved but the stress is always that of the current
// forces.
//
// Save block "PlotItemSbStressContour" version 0 after the grid contour's:
// deltaCurrentStored (bool). A refused block leaves the item as it was.

#include "plotitems/fields/PlotItemGridContour.h"

#include "gorsk/SymTensor.h"

class PlotItemSbStressContour : public PlotItemGridContour {
    Q_OBJECT

public:
    explicit PlotItemSbStressContour(QObject* parent = nullptr);
    ~PlotItemSbStressContour() override;

    void copy(const morvel3d::Entity* other) override;
    void reset(morvel3d::RenderTarget* target) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("SB Stress Contour"); }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemSbStressContour(parent); }
    QString getKeyword() const override { return QStringLiteral("sbstrsscont"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Sub-lattice/Stress Contours"), QString(), 0, 0}};
    }

    QString getVariableNames() const override { return QStringLiteral("stress"); }
    QString getVariableNamesWithUnits(bool fieldUnits) const override;
    QString getComponentNames() const override;
    double getGridValue(const morvellattice::ILattice* lattice, const morvellattice::IZone* zone) override;
    bool isComponentActive() const override { return getContourBy() == 0; }
    bool usesSubLatticeGrid() const override { return true; }

    bool deltaCurrentStored() const { return deltaCurrentStored_; }

    // Component c of a tensor: 0 the root of the summed squared principal
    // values, 1..3 the largest, middle and smallest principal value, 4..9
    // xx, xy, xz, yy, yz, zz; 0 for another c.
    static double component(const SymTensor& t, int c);

public slots:
    void setDeltaCurrentStored(bool on);

signals:
    void deltaCurrentStoredChanged(bool on);

private:
    bool deltaCurrentStored_ = false;
};
