#pragma once
// Every open pipe of the fluid network as a cylinder between its two fluid
// joints, the radius at each end that joint's aperture (or with
// usesSameRadius the largest open pipe's aperture at both), in the
// position unit (in field units the aperture in inches over 12 to meet
// positions in ft). Colour: uniform (hidden with its label), the mean
// aperture of the two joints (m, in) or the Reynolds number. Filters: the
// mean aperture within [lowerLimit, upperLimit] (a NaN mean never),
// permeableOnly, connectedOnly (one end attached to a cluster).
//
// The lattice's pipes keep no Reynolds number: with "reynolds" nothing is
// drawn and the caption says so.
//
// The fracture area of the mouse-over sums volume / aperture over every
// fluid joint whose aperture is at least apertThreshold (m, in) and above
// 1e-10: m2, or ft2 in field units.
//
// Save block "PlotItemsPipes" version 6: property (int, 0 to 2; another
// value refuses the block), colourByMagnitude (bool), lowerLimit (double,
// from 1), permeableOnly (bool, from 2), usesSameRadius (bool, from 3),
// upperLimit (double, from 4), connectedOnly (bool, from 5), apertThreshold
// (double, from 6); NaN numbers read as unset.

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Cylinders.h"
#include "cassel/PlotItem.h"

class PlotItemsPipes : public FluidRecordItem<PipeFlowRecord> {
    Q_OBJECT

public:
    enum Property { Uniform = 0, Aperture = 1, Reynolds = 2 };

    explicit PlotItemsPipes(QObject* parent);
    ~PlotItemsPipes() override;

    void copy(const morvel3d::Entity* other) override;
    void initialize(morvel3d::RenderTarget* target) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    bool usesCutPlane() const override { return true; }
    void generate(morvel3d::RenderTarget* target) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    morvel3d::DI2Cylinders& cylinders() { return cylinders_; }
    morvel3d::AttMap& map() { return map_; }
    int property() const { return property_; }
    bool colourByMagnitude() const { return colourByMagnitude_; }
    double lowerLimit() const { return lowerLimit_; }
    double upperLimit() const { return upperLimit_; }
    bool permeableOnly() const { return permeableOnly_; }
    bool usesSameRadius() const { return usesSameRadius_; }
    bool connectedOnly() const { return connectedOnly_; }
    double apertThreshold() const { return apertThreshold_; }
    double fractureArea() const { return fractureArea_; }

public slots:
    void setProperty(int property);
    // NaN limits and thresholds are refused.
    void setLowerLimit(const double& value);
    void setUpperLimit(const double& value);
    void setPermeableOnly(bool on);
    void setUsesSameRadius(bool on);
    void setConnectedOnly(bool on);
    void setApertThreshold(const double& value);

signals:
    void propertyChanged(int property);
    void lowerLimitChanged(const double& value);
    void upperLimitChanged(const double& value);
    void permeableOnlyChanged(bool on);
    void usesSameRadiusChanged(bool on);
    void connectedOnlyChanged(bool on);
    void apertThresholdChanged(const double& value);

private:
    void walk() override;
    void switchColouring();
    void restoreFields(QDataStream& stream) override;

    morvel3d::AttMap map_;
    morvel3d::DI2Cylinders cylinders_;
    int property_ = Uniform;
    bool colourByMagnitude_ = false;
    double lowerLimit_ = -1e30;
    double upperLimit_ = 1e30;
    bool permeableOnly_ = false;
    bool usesSameRadius_ = false;
    bool connectedOnly_ = false;
    double apertThreshold_ = 0.0;
    double fractureArea_ = 0.0;
};
