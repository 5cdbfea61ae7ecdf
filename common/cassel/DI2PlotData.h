#pragma once
// The plot-data display item: what a script adds through IPlotData —
// points, segments, polygons and texts at model positions, each coloured
// by its label in the item's list. Everything handed in is bounded: a
// position that is not finite, a polygon of fewer than three corners or
// more than maxCorners, and anything past maxObjects objects in all are
// refused. The text attribute carries the item's caption text.
//
// Save block "DI2PlotData" version 1: the text and list attributes'
// blocks; the objects are generated and not saved.

#include "cassel/AttList.h"
#include "cassel/AttText.h"
#include "cassel/DI2Labels.h"
#include "cassel/DI2Lines.h"
#include "cassel/DI2Points.h"
#include "cassel/DI2Polygons.h"
#include "cassel/Entity.h"

#include "vessik/IQuillPlot.h"

namespace morvel3d {

class DI2PlotData : public Entity, public IPlotData {
    Q_OBJECT

public:
    static constexpr int maxObjects = 1000000;
    static constexpr int maxCorners = 10000;

    explicit DI2PlotData(QObject* parent = nullptr);
    ~DI2PlotData() override;

    AttText* getText() { return &text_; }
    AttList* getList() { return &list_; }
    IPlotData* plotData() { return this; }
    DI2Points* getPoints() { return &points_; }
    DI2Lines* getLines() { return &lines_; }
    DI2Polygons* getPolygons() { return &polygons_; }
    DI2Labels* getTexts() { return &texts_; }
    int objectCount() const { return count_; }

    bool addPoint(const DVect3& position, const QString& label) override;
    bool addLine(const DVect3& from, const DVect3& to, const QString& label) override;
    bool addPolygon(const QVector<DVect3>& corners, const QString& label) override;
    bool addText(const DVect3& position, const QString& text, const QString& label) override;

    void clear() override;
    // "Plot data" and the label of the object under the point (points,
    // then lines, then polygons); nothing elsewhere.
    QStringList processMouseOver(RenderTarget* target, const QPoint& point) const;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;

private:
    bool room() const { return count_ < maxObjects; }

    AttText text_;
    AttList list_;
    DI2Points points_;
    DI2Lines lines_;
    DI2Polygons polygons_;
    DI2Labels texts_;
    int count_ = 0;
};

} // namespace morvel3d
