#pragma once
// A fluid item drawn as one contoured point per record: the points and the
// map they are placed through, both entities of the item (the points
// first, as the save block holds them), a change of either asks for a new
// generate, and the surface position of object n is point n.

#include "plotitems/fluid/FluidRecordItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2PointsContour.h"

#include <QObject>
#include <QPoint>

template <class Record> class FluidPointsItem : public FluidRecordItem<Record> {
public:
    FluidPointsItem(QObject* parent, const FluidItemNames& names) : FluidRecordItem<Record>(parent, names) {
        this->insertEntityPrivate(nullptr, &points_);
        this->insertEntityPrivate(nullptr, &map_);
        const auto regenerate = [this] { this->regenerateRequired(true); };
        for (auto signal : {&morvel3d::Entity::renderRequired, &morvel3d::Entity::changed})
            QObject::connect(&points_, signal, this, regenerate);
        QObject::connect(points_.getAttContour(), &morvel3d::Entity::changed, this, regenerate);
        this->regenerateOn(map_);
    }

    bool getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned index, DVect3* out) override {
        return this->vertexAt(points_, index, out);
    }
    morvel3d::AttMap& map() { return map_; }
    morvel3d::DI2PointsContour& points() { return points_; }

protected:
    morvel3d::DI2PointsContour points_{1};
    morvel3d::AttMap map_;
};
