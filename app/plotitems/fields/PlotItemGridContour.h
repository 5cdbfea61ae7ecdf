#pragma once
// The contour of a zone grid: every zone cell whose value lies within a
// lower and an upper limit is drawn as six faces coloured by the value, as
// its section on the active cut plane, or both (the cut plane's on-plane
// flag draws sections, its side flags whole cells). The cell index of
// every drawn polygon is kept for picking ("Grid Index = %1") and counted
// once per cell in the caption ("%1 zones").
//
// A subclass names its variables and components, computes the value of one
// cell in the display unit system and says which grid it walks (the main
// lattice's or the sub-lattice's). A polygon the cut drops gets no cell
// index, so that polygon n is cell n. Corners are drawn in feet in field
// units; the cell index comes from the centre in metres.
//
// Save block "PlotItemGridContour" version 2 after the base's: contourBy,
// component (int32), the lower and upper limits (double), then a reference
// record of the reference-pressure layout (bool, double, bool) that this
// base writes empty and reads and drops. A NaN limit read from a file is
// no limit; a refused block leaves the item as it was.

#include "cassel/DI2ContoursVertex.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

namespace morvellattice {
class ILattice;
class IZone;
} // namespace morvellattice

class PlotItemGridContour : public morvel3d::PlotItem {
    Q_OBJECT

public:
    explicit PlotItemGridContour(QObject* parent = nullptr);
    ~PlotItemGridContour() override;

    void copy(const morvel3d::Entity* other) override;
    void reset(morvel3d::RenderTarget* target) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return true; }
    bool usesClipBox() const override { return true; }
    // Forgets what was drawn and the pick records.
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;

    // Comma-separated names of the variables ("Variable Name" list).
    virtual QString getVariableNames() const = 0;
    // The same with their units in the given unit system (the caption).
    virtual QString getVariableNamesWithUnits(bool fieldUnits) const = 0;
    // Comma-separated names of the components.
    virtual QString getComponentNames() const = 0;
    // The value of one cell for the current variable and component, in the
    // display unit system.
    virtual double getGridValue(const morvellattice::ILattice* lattice, const morvellattice::IZone* zone) = 0;
    // Whether the current variable has components.
    virtual bool isComponentActive() const = 0;
    // False: the main lattice and its grid; true: the sub-lattice's.
    virtual bool usesSubLatticeGrid() const = 0;

    int getContourBy() const { return contourBy_; }
    int getComponent() const { return component_; }
    double getLowerLimit() const { return lowerLimit_; }
    double getUpperLimit() const { return upperLimit_; }
    bool getFieldUnits() const { return fieldUnits_; }
    morvel3d::DI2ContoursVertex* getContourDisplay() { return &contourDisplay_; }
    // The cell index of every polygon drawn, in drawing order.
    const FArray<int64_t, 32>& getCellZones() const { return cellZones_; }
    // Distinct cells among them.
    int zoneCount() const;

    // The i-th comma-separated part of list; empty outside it.
    static QString listItem(const QString& list, int i);

public slots:
    void setContourBy(int index);
    void setComponent(int index);
    void setLowerLimit(const double& limit);
    void setUpperLimit(const double& limit);

signals:
    void contourByChanged(int index);
    void componentChanged(int index);
    void componentActive(bool active);
    void lowerLimitChanged(const double& limit);
    void upperLimitChanged(const double& limit);

private:
    void fill(morvel3d::RenderTarget* target);

    morvel3d::DI2ContoursVertex contourDisplay_;
    int contourBy_ = 0;
    int component_ = 0;
    bool fieldUnits_ = false;
    FArray<int64_t, 32> cellZones_;
    double lowerLimit_ = -1e30;
    double upperLimit_ = 1e30;
};
