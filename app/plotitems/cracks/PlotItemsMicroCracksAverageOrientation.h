#pragma once
// The cracks zone by zone: for every zone of the model's zone grid whose
// broken springs have fluid elements (n of them), one disk at the mean of
// their midpoints, facing the principal direction of least permeability of
// their summed permeability tensor (the mean crack plane's normal),
// coloured by the crack density n / V (cracks per m3 of zone) and as wide
// as their mean length, or with "Use density as radius" as the density.
// "Include Open Fractures" hands the cubic law to the springs'
// permeability. Positions and lengths in the position unit (m, or ft); the
// density always per m3.
//
// Save block "PlotItemsMicroCracksAverageOrientation" version 1 after the
// base's: usesDensityAsRadius (bool), includeOpenFractures (bool, from 1).

#include "plotitems/cracks/CrackRecords.h"

#include "cassel/DI2Disks.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

class PlotItemsMicroCracksAverageOrientation : public morvel3d::PlotItem {
    Q_OBJECT

public:
    explicit PlotItemsMicroCracksAverageOrientation(QObject* parent = nullptr);
    ~PlotItemsMicroCracksAverageOrientation() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Micro Cracks Average Orientation"); }
    QString getTypeNameString() const override { return getTypeName(); }
    QString getKeyword() const override { return QStringLiteral("microcracksavgorientation"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Micro Cracks/Average Orientation"), QString(), 0, 0}};
    }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemsMicroCracksAverageOrientation(parent); }
    bool usesCutPlane() const override { return true; }
    bool usesClipBox() const override { return true; }
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;

    bool usesDensityAsRadius() const { return usesDensityAsRadius_; }
    bool includeOpenFractures() const { return includeOpenFractures_; }
    morvel3d::DI2Disks& disks() { return disks_; }
    const FArray<OrientationRecord, 32>& records() const { return records_; }

public slots:
    void setUsesDensityAsRadius(bool on);
    void setIncludeOpenFractures(bool on);

signals:
    void usesDensityAsRadiusChanged(bool on);
    void includeOpenFracturesChanged(bool on);

private:
    void fill();

    morvel3d::DI2Disks disks_;
    bool usesDensityAsRadius_ = false;
    bool includeOpenFractures_ = false;
    FArray<OrientationRecord, 32> records_;
};
