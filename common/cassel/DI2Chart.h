#pragma once
// The chart display item: series of (x, y) points drawn as lines (and
// marks) in a frame with two axes, in the window's pixel coordinates (the
// owner, a PlotItemTwoDim, sets up the two-dimensional transformation).
// A series has a name, an identifier of the owner's meaning (a quintptr)
// and its attributes (AttSeries: switch, line, mark), and keeps its points
// until they are replaced; clear empties the points and keeps the series.
// A new series takes the next colour of a ten-colour palette for its line
// and mark. A change of a series' line colour emits seriesColorChanged
// with the series' name.
//
// Drawing: the frame fills the viewport less a margin for tick labels;
// each axis spans its drawn range (AttAxis: automatic over the finite
// points of the series switched on, y with a twentieth more on each side,
// or fixed); points that are not finite
// break a line and are not drawn; lines are clipped to the frame. Object
// number i is series i.
//
// Save block "DI2Chart" version 1: the x and y axes' blocks, the number of
// series (int32), then per series its name (QString), identifier (quint64)
// and AttSeries block; the points are generated and not saved. A block
// that does not read whole (a count past what it can hold included) is
// refused with Exception and leaves the chart as it was.

#include "cassel/AttAxis.h"
#include "cassel/AttSeries.h"
#include "cassel/Entity.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QVector>

#include <memory>
#include <vector>

namespace morvel3d {

class DI2Chart : public Entity {
    Q_OBJECT

public:
    explicit DI2Chart(QObject* parent = nullptr);
    ~DI2Chart() override;

    AttAxis* getXAxis() { return &xAxis_; }
    AttAxis* getYAxis() { return &yAxis_; }
    const AttAxis* getXAxis() const { return &xAxis_; }
    const AttAxis* getYAxis() const { return &yAxis_; }

    // Appends a series; returns its index.
    int addSeries(const QString& name, quintptr id);
    // Removes series index (nothing when out of range).
    void removeSeries(int index);
    // The first series called name, -1 when none.
    int getSeriesIndex(const QString& name) const;
    // Identifier and name of series index (0 and empty when out of range).
    quintptr getSeriesID(int index) const;
    QString getSeriesName(int index) const;
    void setSeriesID(int index, quintptr id);
    // Renames series index and its attributes (nothing when out of range).
    void setSeriesName(int index, const QString& name);
    int size() const { return int(series_.size()); }
    AttSeries* getSeriesAttributes(int index);
    const AttSeries* getSeriesAttributes(int index) const;
    // Replaces the points of series index (announces nothing: items call it
    // while generating).
    void setPoints(int index, QVector<DVect2> points);
    const QVector<DVect2>& getPoints(int index) const;
    // Empties every series' points; the series stay.
    void clear() override;

    // The palette colour of the n-th series.
    static QColor paletteColor(int n);
    // The text of the axes' labels and tick numbers.
    static QFont chartFont();
    // The frame in viewport pixels (y up) for a viewport of that size.
    static QRect frameFor(const QSize& viewport);
    // The finite data range of the series switched on: x in (x, y) of the
    // first, y of the second point; lower above upper when there is none.
    void dataRange(DVect2* lower, DVect2* upper) const;
    // Tick positions from lower to upper: steps of 1, 2 or 5 times a power
    // of ten, at most about eight of them.
    static QVector<double> ticks(double lower, double upper);

    unsigned render(RenderTarget* target, bool useAlpha, unsigned firstNumber) override;
    // One legend line per series switched on, led by its line colour.
    void renderCaption(QPainter& painter, LegendBase* legend) override;
    // The axes' controls, then each series' (its switch, line and mark).
    AWList addControls(QWidget* parent) override;
    void copy(const Entity* other) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;

signals:
    void seriesColorChanged(const QColor& color, const QString& name);

private:
    struct Series {
        QString name;
        quintptr id = 0;
        std::unique_ptr<AttSeries> attributes;
        QVector<DVect2> points;
    };

    Series& makeSeries(const QString& name, quintptr id, const QColor& color);

    AttAxis xAxis_;
    AttAxis yAxis_;
    std::vector<Series> series_;
    int made_ = 0; // series made so far, for the palette
};

} // namespace morvel3d
