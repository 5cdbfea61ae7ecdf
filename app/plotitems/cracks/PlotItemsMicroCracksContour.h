#pragma once
// The microcrack contour: the zones of the model's zone grid coloured by
// their crack density (cracks per m3), fracture porosity, one value of
// their summed permeability tensor (m2, or mD; the principal magnitude,
// maximum, intermediate or minimum, or one component) or fluid saturation,
// each per unit zone volume. Counted cracks: broken springs with fluid
// elements, joint springs and, with "Include Natural Fractures", the
// natural fractures; "Include Open Fractures" hands the cubic law to the
// springs' permeability, capped at the aperture cap (m, or in).
//
// For the permeability it also sums the volume (m3) of the zones whose
// value reaches the permeability threshold, inside or outside the contour
// limits, and the extent of those zones, shown under the cursor. A zone of
// zero volume contours 0 and counts in no volume.
//
// Save block "PlotItemsMicroCracksContour" version 5 after the grid
// contour's: includeNaturalFractures (from 2), onlySlippingJoints and the
// aperture cap (3), includeOpenFractures (4), the threshold (5). A NaN cap
// or threshold reads as unset; a refused block leaves the item as it was.

#include "fields/PlotItemGridContour.h"

#include <limits>

class PlotItemsMicroCracksContour : public PlotItemGridContour {
    Q_OBJECT

public:
    explicit PlotItemsMicroCracksContour(QObject* parent = nullptr);
    ~PlotItemsMicroCracksContour() override;

    void copy(const morvel3d::Entity* other) override;
    void reset(morvel3d::RenderTarget* target) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    QString getTypeName() const override { return QStringLiteral("Fluid Nodes Contours"); }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemsMicroCracksContour(parent); }
    QString getKeyword() const override { return QStringLiteral("fnodescontours"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Contours/Fluid Nodes"), QString(), 0, 0}}; }

    QString getVariableNames() const override;
    QString getVariableNamesWithUnits(bool fieldUnits) const override;
    QString getComponentNames() const override;
    double getGridValue(const morvellattice::ILattice* lattice, const morvellattice::IZone* zone) override;
    bool isComponentActive() const override { return getContourBy() == 2; }
    bool usesSubLatticeGrid() const override { return false; }

    bool includeNaturalFractures() const { return includeNaturalFractures_; }
    bool includeOpenFractures() const { return includeOpenFractures_; }
    bool includeOnlySlippingJoints() const { return onlySlippingJoints_; }
    double apertureCap() const { return apertureCap_; }
    double permThreshold() const { return permThreshold_; }
    // The volume (m3) of the zones that reached the threshold in the last
    // generation, and their extent (m): minimum and maximum x, y, z.
    double exceedingVolume() const { return exceedingVolume_; }
    const double* exceedingBounds() const { return bounds_; }

public slots:
    void setIncludeNaturalFractures(bool on);
    void setIncludeOpenFractures(bool on);
    void setIncludeOnlySlippingJoints(bool on);
    void setApertureCap(const double& cap);
    void setPermThreshold(const double& threshold);

signals:
    void includeNaturalFracturesChanged(bool on);
    void includeOpenFracturesChanged(bool on);
    void includeOnlySlippingJointsChanged(bool on);
    void apertureCapChanged(const double& cap);
    void permThresholdChanged(const double& threshold);

private:
    void resetExceeding();

    bool includeNaturalFractures_ = false;
    bool includeOpenFractures_ = false;
    bool onlySlippingJoints_ = false;
    double apertureCap_ = 999.99;
    double permThreshold_ = 0.0;
    double exceedingVolume_ = 0.0;
    double bounds_[6] = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                         std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                         std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
};
