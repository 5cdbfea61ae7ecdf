#pragma once
// The zones of the sub-lattice's zone grid coloured by the microcracks of
// the sub-lattice: crack density (count / zone volume), fracture porosity
// (crack volume / volume), a permeability-tensor component (m2, mD in field
// units) or fluid saturation (fluid volume / volume). A zone whose count of
// cracks with a fluid element is not above the connectivity threshold
// (-1..1) shows 0, as does a zone of volume 0. The aperture cap (m, in in
// field units) reaches the crack computation only with "use this cap";
// otherwise -1. Keyword "sbmicrocrackscontours", menu entry
// "Sub-lattice/Microcracks/Contours".
//
// Save block "PlotItemsSbMicroCracksContour" version 2 after the grid
// contour's: includeNaturalFractures, useThisCap (bool), apertureCap,
// connectivityThreshold (double, from 1), includeOpenFractures (bool, from
// 2). A NaN read from a file leaves its setting as it was; a refused block
// leaves the item as it was.

#include "plotitems/fields/PlotItemGridContour.h"

class PlotItemsSbMicroCracksContour : public PlotItemGridContour {
    Q_OBJECT

public:
    explicit PlotItemsSbMicroCracksContour(QObject* parent = nullptr);
    ~PlotItemsSbMicroCracksContour() override;

    void copy(const morvel3d::Entity* other) override;
    void reset(morvel3d::RenderTarget* target) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("SB Micro Cracks Contours"); }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemsSbMicroCracksContour(parent); }
    QString getKeyword() const override { return QStringLiteral("sbmicrocrackscontours"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Sub-lattice/Microcracks/Contours"), QString(), 0, 0}};
    }

    QString getVariableNames() const override;
    QString getVariableNamesWithUnits(bool fieldUnits) const override;
    QString getComponentNames() const override;
    double getGridValue(const morvellattice::ILattice* lattice, const morvellattice::IZone* zone) override;
    bool isComponentActive() const override { return getContourBy() == 2; }
    bool usesSubLatticeGrid() const override { return true; }

    bool includeNaturalFractures() const { return includeNaturalFractures_; }
    bool includeOpenFractures() const { return includeOpenFractures_; }
    bool useThisCap() const { return useThisCap_; }
    double apertureCap() const { return apertureCap_; }
    double connectivityThreshold() const { return connectivityThreshold_; }

public slots:
    void setIncludeNaturalFractures(bool on);
    void setIncludeOpenFractures(bool on);
    void setUseThisCap(bool on);
    void setApertureCap(const double& cap);
    // Kept in -1..1; the signal carries the value received.
    void setConnectivityThreshold(const double& threshold);
    // Emits useThisCapEnabled with on and the form's aperture-change box.
    void setUseThisCapEnabled(bool on);

signals:
    void includeNaturalFracturesChanged(bool on);
    void includeOpenFracturesChanged(bool on);
    void useThisCapChanged(bool on);
    void apertureCapChanged(const double& cap);
    void connectivityThresholdChanged(const double& threshold);
    void useThisCapEnabled(bool on);

private:
    bool includeNaturalFractures_ = false;
    bool includeOpenFractures_ = false;
    bool useThisCap_ = false;
    double apertureCap_ = 0.0;
    double connectivityThreshold_ = 0.5;
};
