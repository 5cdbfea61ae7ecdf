#pragma once
// The propped fracture conductivity (m^2.m, mD-ft in field units) that the
// fluid network computes for every open fluid joint, as contoured points;
// with connected only joints whose spring's fluid joint is attached to a
// cluster, and with byCluster too only those whose spring touches a node
// on a cluster's path to the well. With useThisCap the network is handed
// apertureCap (m, in) as the aperture cap, otherwise -1 (no cap). A NaN
// conductivity is never drawn.
//
// The model's aperture settings come from the description (the form
// writes them there): at initialize a cap of 0 takes the description's
// fixed aperture cap, and the cap controls are enabled while it allows
// the aperture to change. setUseThisCapEnabled is the slot for the form's
// toggles of those settings.
//
// Save block "PlotItemFractureConductivity" version 2: connected and
// byCluster (bools, from 1), useThisCap (bool) and apertureCap (double;
// NaN reads as unset) from 2.

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidPointsItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2PointsContour.h"
#include "cassel/PlotItem.h"

class PlotItemFractureConductivity : public FluidPointsItem<MarkerValueRecord> {
    Q_OBJECT

public:
    explicit PlotItemFractureConductivity(QObject* parent);
    ~PlotItemFractureConductivity() override;

    void copy(const morvel3d::Entity* other) override;
    void initialize(morvel3d::RenderTarget* target) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    bool connected() const { return connected_; }
    bool byCluster() const { return byCluster_; }
    bool useThisCap() const { return useThisCap_; }
    double apertureCap() const { return apertureCap_; }
    // The cap handed to the fluid network: apertureCap with useThisCap,
    // else -1.
    double capInUse() const { return useThisCap_ ? apertureCap_ : -1.0; }

public slots:
    void setConnected(bool on);
    void setByCluster(bool on);
    void setUseThisCap(bool on);
    // A NaN cap is refused.
    void setApertureCap(const double& value);
    // Emits useThisCapEnabled with on and the description's "allow aperture
    // change".
    void setUseThisCapEnabled(bool on);

signals:
    void connectedChanged(bool on);
    void byClusterChanged(bool on);
    void useThisCapChanged(bool on);
    void apertureCapChanged(const double& value);
    void useThisCapEnabled(bool on);

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;

    bool connected_ = false;
    bool byCluster_ = false;
    bool useThisCap_ = false;
    double apertureCap_ = 0.0;
};
