#pragma once
// The matrix pore pressure of the sub-lattice's springs (Pa, psi in field
// units) as contoured points at the middle of each spring's mapped end
// nodes, for all, broken or intact springs of every zone, above a pressure
// threshold. Keyword "brksprpress", menu entry "Sub-lattice/Pore Pressure".
//
// Mouse-over: "Id = <id + 1>, Pressure <p>".
// Save block "PlotItemSbSpringPressure" version 1 after the base's:
// pressureThreshold (double; a NaN read leaves it as it was), springState
// (int32: 0 all, 1 broken, 2 intact), the points' own block. A refused
// block leaves the item as it was.

#include "plotitems/sublattice/SbPlotItem.h"
#include "plotitems/sublattice/SbRecords.h"

#include "cassel/AttMap.h"
#include "cassel/DI2PointsContour.h"

#include "gorsk/FArray.h"

class PlotItemSbSpringPressure : public SbPlotItem {
    Q_OBJECT

public:
    explicit PlotItemSbSpringPressure(QObject* parent = nullptr);
    ~PlotItemSbSpringPressure() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    QString getTypeName() const override { return QStringLiteral("Broken Spring Pressure"); }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemSbSpringPressure(parent); }
    QString getKeyword() const override { return QStringLiteral("brksprpress"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Sub-lattice/Pore Pressure"), QString(), 0, 0}};
    }

    double pressureThreshold() const { return pressureThreshold_; }
    int springState() const { return springState_; }
    morvel3d::DI2PointsContour* points() { return &points_; }
    morvel3d::AttMap* map() { return &map_; }
    const FArray<SbPressureRecord, 32>& records() const { return records_; }

public slots:
    void setPressureThreshold(const double& threshold);
    void setSpringState(int state);

signals:
    void pressureThresholdChanged(const double& threshold);
    void springStateChanged(int state);

private:
    void walk();

    morvel3d::DI2PointsContour points_;
    FArray<SbPressureRecord, 32> records_;
    morvel3d::AttMap map_;
    double pressureThreshold_ = -1e30;
    int springState_ = 0;
};
