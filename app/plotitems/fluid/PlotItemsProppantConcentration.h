#pragma once
// The proppant in the open fluid joints of the main lattice as contoured
// points: the areal concentration rho_p c w (kg/m2, lbm/ft2 in field
// units; rho_p the proppant's particle density, c the joint's volume
// fraction, w its aperture in the position unit) or the volume fraction c,
// capped with capMaxVolFraction at the description's packing fraction at
// maximum no-load. Filters: the creation time of the joint's microcrack
// within [lowerCreationTime, upperCreationTime], connected (the spring's
// fluid joint attached to a cluster) and with it byCluster (one end node
// on a cluster's path to the well), and values from cutoffValue up. A NaN
// value is never drawn.
//
// Save block "PlotItemsProppantConcentration" version 5: connected and
// byCluster (bools, from 1), displayType (int, from 2; 0 or 1, another
// value refuses the block), lowerCreationTime and upperCreationTime
// (doubles, from 3), cutoffValue (double, from 4), capMaxVolFraction
// (bool, from 5); NaN numbers read as unset.

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidPointsItem.h"

#include "cassel/AttMap.h"
#include "cassel/AttributeWidget.h"
#include "cassel/DI2PointsContour.h"
#include "cassel/PlotItem.h"

#include <QPointer>

class PlotItemsProppantConcentration : public FluidPointsItem<JointReadingRecord> {
    Q_OBJECT

public:
    enum DisplayType { Concentration = 0, VolumeFraction = 1 };

    explicit PlotItemsProppantConcentration(QObject* parent);
    ~PlotItemsProppantConcentration() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    int displayType() const { return displayType_; }
    bool connected() const { return connected_; }
    bool byCluster() const { return byCluster_; }
    double lowerCreationTime() const { return lowerCreationTime_; }
    double upperCreationTime() const { return upperCreationTime_; }
    double cutoffValue() const { return cutoffValue_; }
    bool capMaxVolFraction() const { return capMaxVolFraction_; }
    // The "Capped by Max Vol Fraction" row while the panel exists.
    morvel3d::AttributeWidget* capControl() const { return capControl_; }

public slots:
    void setDisplayType(int type);
    void setConnected(bool on);
    void setByCluster(bool on);
    void setCapMaxVolFraction(bool on);
    // NaN bounds and cut-offs are refused.
    void setLowerCreationTime(const double& value);
    void setUpperCreationTime(const double& value);
    void setCutoffValue(const double& value);

signals:
    void connectedChanged(bool on);
    void capMaxVolFractionChanged(bool on);
    void byClusterChanged(bool on);
    void displayTypeChanged(int type);
    void lowerCreationTimeChanged(const double& value);
    void upperCreationTimeChanged(const double& value);
    void cutoffValueChanged(const double& value);

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;
    // Stores a differing value that is not NaN and asks for a generate.
    void store(double& field, double value);

    int displayType_ = Concentration;
    bool connected_ = false;
    bool byCluster_ = false;
    double lowerCreationTime_ = 0.0;
    double upperCreationTime_ = 1e30;
    double cutoffValue_ = 0.0;
    bool capMaxVolFraction_ = true;
    QPointer<morvel3d::AttributeWidget> capControl_;
};
