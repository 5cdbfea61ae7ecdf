#pragma once
// The rock temperature: one contoured point at the midpoint of every
// lattice spring (mapped by the item's map attribute), coloured by the
// spring's temperature in degrees C, or F in field units. No settings of
// its own: the contour, map and point attributes give the colour scale,
// the mapping and the point size. Keyword "temperature", menu entry "Rock
// Temperature".
//
// Save block "PlotItemsTemperature" version 0, header first: the base's
// data inside it and nothing else.

#include "MaterialRecords.h"

#include "cassel/AttMap.h"
#include "cassel/DI2PointsContour.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

class PlotItemsTemperature : public morvel3d::PlotItem {
    Q_OBJECT

public:
    explicit PlotItemsTemperature(QObject* parent = nullptr);
    ~PlotItemsTemperature() override;

    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Rock temperature"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return false; }
    bool usesClipBox() const override { return true; }
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemsTemperature(parent); }
    QString getKeyword() const override { return QStringLiteral("temperature"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Rock Temperature"), QString(), 0, 0}}; }

    morvel3d::DI2PointsContour& points() { return points_; }
    morvel3d::AttMap& map() { return map_; }
    const FArray<RockTemperatureRecord, 32>& records() const { return records_; }

private:
    void fill();

    morvel3d::DI2PointsContour points_;
    FArray<RockTemperatureRecord, 32> records_;
    morvel3d::AttMap map_;
};
