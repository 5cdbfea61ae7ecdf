/*
 * Holds named series of points and draws them as lines and marks inside a frame with ticks,
 * numbers and labels. Rendering takes the data range of the visible series, lets the axes turn it
 * into drawn ranges, and derives from these one linear map to window pixels that ticks, lines and
 * marks share. Each series is created in makeSeries, whether it is added, copied or restored, so
 * its signals are connected the same way. Setting or clearing points emits nothing, so whoever
 * fills the chart has to see to the redraw.
 */
#include "cassel/DI2Chart.h"

#include "cassel/GlConstants.h"
#include "cassel/LegendBase.h"
#include "cassel/RenderTarget.h"
#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <QDataStream>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvel3d {

namespace {

// what one saved series takes at the least: an empty name (4 bytes), the
// identifier (8) and a block header (4 + 4 + 4 + 8)
constexpr qint64 leastSeriesBytes = 4 + 8 + 20;

bool finite(const DVect2& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

} // namespace

DI2Chart::DI2Chart(QObject* parent) : Entity(parent) {
    xAxis_.setName(QStringLiteral("X Axis"));
    yAxis_.setName(QStringLiteral("Y Axis"));
    for (Entity* e : {static_cast<Entity*>(&xAxis_), static_cast<Entity*>(&yAxis_)}) {
        insertEntityPrivate(nullptr, e);
        connect(e, &Entity::changed, this, &Entity::changed);
        connect(e, &Entity::renderRequired, this, &Entity::renderRequired);
        // the chart's own block holds them
        e->setSkipOperation(SkipSave | SkipRestore | SkipCopy | SkipCaption, true);
    }
}

DI2Chart::~DI2Chart() = default;

QColor DI2Chart::paletteColor(int n) {
    static const QColor palette[] = {
        QColor(220, 0, 0),   QColor(0, 0, 220),   QColor(0, 150, 0),   QColor(200, 0, 200), QColor(0, 160, 170),
        QColor(240, 130, 0), QColor(110, 0, 180), QColor(140, 80, 20), QColor(0, 0, 0),     QColor(120, 120, 120)};
    const int count = int(sizeof(palette) / sizeof(palette[0]));
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again: n = -1 gives colour 9, n = 12 gives colour 2.
    return palette[((n % count) + count) % count];
}

QFont DI2Chart::chartFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

QRect DI2Chart::frameFor(const QSize& viewport) {
    // room for the y tick numbers on the left, the x numbers and label
    // below and the y label above
    const int left = 80, right = 24, bottom = 52, top = 34;
    // A viewport of 800 by 600 gives x from 80 to 776 and y from 52 to 566. With y pointing up,
    // QRect's bottom is the upper edge. The maxima keep at least 10 pixels between the edges in a
    // tiny viewport, so the frame never turns inside out.
    return QRect(QPoint(left, bottom),
                 QPoint(std::max(left + 10, viewport.width() - right), std::max(bottom + 10, viewport.height() - top)));
}

// The reference returned points into the vector and holds only until the next series is added or
// removed. The attributes live on the heap, so pointers to them and their connections survive when
// the vector moves its elements.
DI2Chart::Series& DI2Chart::makeSeries(const QString& name, quintptr id, const QColor& color) {
    Series s;
    s.name = name;
    s.id = id;
    s.attributes = std::make_unique<AttSeries>();
    AttSeries* a = s.attributes.get();
    a->setName(name);
    a->getLine()->setColor(color);
    a->getMark()->setColor(color);
    connect(a, &Entity::changed, this, &Entity::changed);
    connect(a, &Entity::renderRequired, this, &Entity::renderRequired);
    // The name is read when the signal fires, not when the connection is made, so a series renamed
    // since then is announced under its new name.
    connect(a->getLine(), &Attribute::colorChanged, this,
            [this, a](const QColor& c) { emit seriesColorChanged(c, a->getName()); });
    series_.push_back(std::move(s));
    return series_.back();
}

int DI2Chart::addSeries(const QString& name, quintptr id) {
    // The counter does not go back when a series is removed: after adding three and removing one,
    // the next still takes colour 3, not one that may be in use.
    makeSeries(name, id, paletteColor(made_++));
    emit changed();
    emit renderRequired();
    return size() - 1;
}

void DI2Chart::removeSeries(int index) {
    if (index < 0 || index >= size()) return;
    // The series behind the removed one move down by one, so indices held elsewhere shift, and the
    // removed attributes are destroyed with it.
    series_.erase(series_.begin() + index);
    emit changed();
    emit renderRequired();
}

int DI2Chart::getSeriesIndex(const QString& name) const {
    for (int i = 0; i < size(); ++i)
        if (series_[size_t(i)].name == name) return i;
    return -1;
}

quintptr DI2Chart::getSeriesID(int index) const { return index >= 0 && index < size() ? series_[size_t(index)].id : 0; }

void DI2Chart::setSeriesID(int index, quintptr id) {
    // The identifier has no part in the drawing, so changing it announces nothing.
    if (index >= 0 && index < size()) series_[size_t(index)].id = id;
}

void DI2Chart::setSeriesName(int index, const QString& name) {
    if (index < 0 || index >= size()) return;
    Series& s = series_[size_t(index)];
    s.name = name;
    // Both copies of the name must agree: lookup, legend and saving use the series' own, while
    // seriesColorChanged reports the attributes' one.
    s.attributes->setName(name);
}

QString DI2Chart::getSeriesName(int index) const {
    return index >= 0 && index < size() ? series_[size_t(index)].name : QString();
}

AttSeries* DI2Chart::getSeriesAttributes(int index) {
    return index >= 0 && index < size() ? series_[size_t(index)].attributes.get() : nullptr;
}

const AttSeries* DI2Chart::getSeriesAttributes(int index) const {
    return index >= 0 && index < size() ? series_[size_t(index)].attributes.get() : nullptr;
}

void DI2Chart::setPoints(int index, QVector<DVect2> points) {
    if (index < 0 || index >= size()) return;
    series_[size_t(index)].points = std::move(points);
}

const QVector<DVect2>& DI2Chart::getPoints(int index) const {
    // A reference is returned, so the empty answer for a bad index needs an object that outlives
    // the call.
    static const QVector<DVect2> none;
    return index >= 0 && index < size() ? series_[size_t(index)].points : none;
}

void DI2Chart::clear() {
    for (Series& s : series_)
        s.points.clear();
}

void DI2Chart::dataRange(DVect2* lower, DVect2* upper) const {
    const double big = std::numeric_limits<double>::max();
    // The limits start inside out so that the first finite point sets both; without any point they
    // stay that way, which is how a caller recognises an empty range.
    DVect2 lo(big, big), hi(-big, -big);
    for (const Series& s : series_) {
        if (!s.attributes->getBool()) continue;
        // The range is taken over the values as drawn: y values 2 and 5 of a reversed series count
        // as -2 and -5, matching the sign used in render.
        const double sign = s.attributes->getYReversed() ? -1.0 : 1.0;
        for (const DVect2& p : s.points) {
            if (!finite(p)) continue;
            lo = DVect2(std::min(lo.x(), p.x()), std::min(lo.y(), sign * p.y()));
            hi = DVect2(std::max(hi.x(), p.x()), std::max(hi.y(), sign * p.y()));
        }
    }
    if (lower) *lower = lo;
    if (upper) *upper = hi;
}

QVector<double> DI2Chart::ticks(double lower, double upper) {
    QVector<double> out;
    // The negated comparison also catches NaN, and the second test stops a span that is infinite
    // or overflows.
    if (!(upper > lower) || !std::isfinite(upper - lower)) return out;
    // The step is the first of 1, 2, 5 or 10 times the power of ten that reaches an eighth of the
    // span. For 0 to 100 the eighth is 12.5 and the power 10; 10 is too small, so the step is 20
    // and the ticks are 0, 20, 40, 60, 80 and 100.
    const double rough = (upper - lower) / 8.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        step = f * power;
        if (step >= rough) break;
    }
    // The small allowance keeps a tick that lies on the lower limit when rounding puts the
    // quotient just above a whole number.
    const double first = std::ceil(lower / step - 1e-9) * step;
    // Each tick is computed from the first, so rounding errors do not add up, and the bound ends
    // the loop even if the step is too small to change the value.
    for (int i = 0; i < 100; ++i) {
        double v = first + i * step;
        if (v > upper + step * 1e-9) break;
        if (std::fabs(v) < step * 1e-9) v = 0.0; // no "-1e-17" at zero
        out.push_back(v);
    }
    return out;
}

unsigned DI2Chart::render(RenderTarget* target, bool useAlpha, unsigned firstNumber) {
    // Hidden and empty series are counted too, so that a number less firstNumber is the series
    // index; the early return hands back the same end.
    const unsigned end = firstNumber + unsigned(series_.size());
    if (!target || useAlpha) return end;
    const bool picking = target->getPickingMode();
    // the viewport's place in the window (the transformation is the
    // window's)
    const QSize window = target->getWindowSize();
    // The window's lower left pixel is expressed in viewport coordinates, and its negative is the
    // viewport's offset: a corner at (-200, -100) means that the frame moves by (200, 100).
    const DVect2 corner = target->windowToViewport(QPoint(0, window.height() - 1));
    const double vx = -corner.x(), vy = -corner.y();
    const QRect frame = frameFor(target->getViewportSize()).translated(int(vx), int(vy));
    DVect2 lower, upper;
    dataRange(&lower, &upper);
    const QPair<double, double> xr = xAxis_.drawnRange(lower.x(), upper.x());
    QPair<double, double> yr = yAxis_.drawnRange(lower.y(), upper.y());
    // Only an automatic range gets the margin, for example 0 to 100 becomes -5 to 105; a fixed
    // range is drawn exactly as set.
    if (yAxis_.getAutoRange()) {
        // a little room above and below the data
        const double pad = 0.05 * (yr.second - yr.first);
        yr = {yr.first - pad, yr.second + pad};
    }
    const double x0 = frame.left(), x1 = frame.right(), y0 = frame.top(), y1 = frame.bottom();
    // The divisions need drawn ranges of non-zero width. With x from 0 to 10 on a frame from 80 to
    // 776, sx is 69.6 and x = 5 lands on pixel 428.
    const double sx = (x1 - x0) / (xr.second - xr.first), sy = (y1 - y0) / (yr.second - yr.first);
    auto toWindow = [&](double x, double y) { return DVect2(x0 + (x - xr.first) * sx, y0 + (y - yr.first) * sy); };

    target->pushAll();
    target->setState(glLighting, false);
    // With no depth test the drawing order decides what is on top: the frame first, then the
    // series by index, each with its marks over its line.
    target->setState(glDepthTest, false);
    target->setState(glBlend, false);
    const QFont font = chartFont();
    const QFontMetrics metrics(font);
    // The frame and texts belong to no series and have no object number, so they are left out when
    // picking.
    if (!picking) {
        // the frame, the ticks and their numbers, the labels
        target->setLineWidth(1.0);
        target->setColor(QColor(Qt::black), 255);
        target->begin(RenderTarget::LineLoop);
        target->setVertex(x0, y0);
        target->setVertex(x1, y0);
        target->setVertex(x1, y1);
        target->setVertex(x0, y1);
        target->end();
        const QVector<double> xt = ticks(xr.first, xr.second), yt = ticks(yr.first, yr.second);
        target->begin(RenderTarget::Lines);
        for (double t : xt) {
            const double x = toWindow(t, 0).x();
            target->setVertex(x, y0);
            target->setVertex(x, y0 + 5);
        }
        for (double t : yt) {
            const double y = toWindow(0, t).y();
            target->setVertex(x0, y);
            target->setVertex(x0 + 5, y);
        }
        target->end();
        for (double t : xt) {
            const QString text = QString::number(t, 'g', 6);
            const int x = int(std::lround(toWindow(t, 0).x())) - metrics.horizontalAdvance(text) / 2;
            // The y coordinate grows upwards, so subtracting from y0 places the numbers below the
            // frame.
            target->renderText(x, int(y0) - 6 - metrics.ascent(), text, font);
        }
        for (double t : yt) {
            const QString text = QString::number(t, 'g', 6);
            const int y = int(std::lround(toWindow(0, t).y())) - metrics.ascent() / 2 + 1;
            target->renderText(int(x0) - 6 - metrics.horizontalAdvance(text), y, text, font);
        }
        const QString& xl = xAxis_.getLabel();
        // Switching an axis off hides only its label; the ticks and numbers above are drawn
        // regardless.
        if (!xl.isEmpty() && xAxis_.getBool())
            target->renderText(int((x0 + x1) / 2) - metrics.horizontalAdvance(xl) / 2,
                               int(y0) - 10 - 2 * metrics.height(), xl, font);
        const QString& yl = yAxis_.getLabel();
        if (!yl.isEmpty() && yAxis_.getBool()) target->renderText(int(x0) - 40, int(y1) + 12, yl, font);
    }
    // the series, clipped to the frame
    const double planes[4][4] = {{1, 0, 0, -x0}, {-1, 0, 0, x1}, {0, 1, 0, -y0}, {0, -1, 0, y1}};
    // A plane keeps the points where its four coefficients applied to (x, y, z, 1) give zero or
    // more. With x0 = 80, a point at x = 70 gives -10 in the first plane and is cut off.
    for (int i = 0; i < 4; ++i) {
        target->setClipPlane(i, planes[i]);
        target->enableClipPlane(i, true);
    }
    for (size_t n = 0; n < series_.size(); ++n) {
        const Series& s = series_[n];
        const AttSeries& a = *s.attributes;
        if (!a.getBool() || s.points.isEmpty()) continue;
        const double sign = a.getYReversed() ? -1.0 : 1.0;
        const AttLine& line = *const_cast<AttSeries&>(a).getLine();
        const AttMark2D& mark = *const_cast<AttSeries&>(a).getMark();
        if (line.getBool()) {
            // When picking, the colour carries the object number: with firstNumber 5, series 2 is
            // drawn as 7.
            if (picking)
                target->setColor(unsigned(firstNumber + n));
            else
                line.renderState(target, 255, 0);
            target->setState(glLineStipple, line.getStyle() != 0);
            // This tells whether a strip has been begun, which keeps begin and end paired. Five
            // points of which the third is NaN give two strips, 1 to 2 and 4 to 5, and a NaN at
            // either end opens nothing.
            bool open = false;
            for (const DVect2& p : s.points) {
                if (!finite(p)) {
                    if (open) target->end();
                    open = false;
                    continue;
                }
                if (!open) target->begin(RenderTarget::LineStrip);
                open = true;
                target->setVertex(toWindow(p.x(), sign * p.y()));
            }
            if (open) target->end();
            // The cross marks below are made of lines too and would come out dashed if the stipple
            // stayed on.
            target->setState(glLineStipple, false);
        }
        if (mark.getBool() && mark.getKind() != AttMark2D::None) {
            if (picking)
                target->setColor(unsigned(firstNumber + n));
            else
                target->setColor(mark.getColor(), 255);
            target->setLineWidth(1.0);
            // The size is applied after the mapping, so it is in pixels and does not depend on the
            // axes' ranges: a size of 8 reaches 4 pixels each way.
            const double h = mark.getSize() / 2.0;
            for (const DVect2& p : s.points) {
                if (!finite(p)) continue;
                const DVect2 c = toWindow(p.x(), sign * p.y());
                switch (mark.getKind()) {
                case AttMark2D::Square:
                    target->begin(RenderTarget::Quads);
                    target->setVertex(c.x() - h, c.y() - h);
                    target->setVertex(c.x() + h, c.y() - h);
                    target->setVertex(c.x() + h, c.y() + h);
                    target->setVertex(c.x() - h, c.y() + h);
                    target->end();
                    break;
                case AttMark2D::Circle:
                    target->begin(RenderTarget::TriangleFan);
                    target->setVertex(c);
                    // Twelve steps of 30 degrees need thirteen rim points, the last one repeating
                    // the first to close the fan.
                    for (int k = 0; k <= 12; ++k) {
                        const double t = k * M_PI / 6.0;
                        target->setVertex(c.x() + h * std::cos(t), c.y() + h * std::sin(t));
                    }
                    target->end();
                    break;
                case AttMark2D::Triangle:
                    target->begin(RenderTarget::Triangles);
                    target->setVertex(c.x() - h, c.y() - h);
                    target->setVertex(c.x() + h, c.y() - h);
                    target->setVertex(c.x(), c.y() + h);
                    target->end();
                    break;
                // Kinds without a case of their own are drawn as a diagonal cross.
                default:
                    target->begin(RenderTarget::Lines);
                    target->setVertex(c.x() - h, c.y() - h);
                    target->setVertex(c.x() + h, c.y() + h);
                    target->setVertex(c.x() - h, c.y() + h);
                    target->setVertex(c.x() + h, c.y() - h);
                    target->end();
                    break;
                }
            }
        }
    }
    // The planes describe this frame only and would cut off whatever is drawn next.
    for (int i = 0; i < 4; ++i)
        target->enableClipPlane(i, false);
    target->popAll();
    return end;
}

void DI2Chart::renderCaption(QPainter& painter, LegendBase* legend) {
    if (!legend) return;
    for (const Series& s : series_) {
        // The same switch governs the drawing and the data range, so the legend lists no series
        // that is hidden.
        if (!s.attributes->getBool()) continue;
        legend->addColor(painter, s.name, s.attributes->getLine()->getColor(), 1);
    }
}

AWList DI2Chart::addControls(QWidget* parent) {
    AWList list = Entity::addControls(parent);
    for (Series& s : series_)
        list << s.attributes->addControls(parent);
    return list;
}

void DI2Chart::copy(const Entity* other) {
    const auto* o = qobject_cast<const DI2Chart*>(other);
    if (!o || o == this) return;
    xAxis_.copy(&o->xAxis_);
    yAxis_.copy(&o->yAxis_);
    // This destroys the old attributes, so pointers obtained from getSeriesAttributes before the
    // copy are no longer valid.
    series_.clear();
    for (const Series& s : o->series_) {
        Series& mine = makeSeries(s.name, s.id, s.attributes->getLine()->getColor());
        mine.attributes->copy(s.attributes.get());
        mine.points = s.points;
    }
    // Taking over the counter gives the next series added here the colour it would get in the
    // other chart.
    made_ = o->made_;
    emit changed();
    emit renderRequired();
}

void DI2Chart::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("DI2Chart"));
    xAxis_.save(stream);
    yAxis_.save(stream);
    // The count comes before the series so that restore can test it against the size of the block
    // before reading any of them.
    stream << qint32(series_.size());
    for (const Series& s : series_) {
        stream << s.name << quint64(s.id);
        s.attributes->save(stream);
    }
}

void DI2Chart::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("DI2Chart"));
    // everything is read into new objects first: a block that does not read
    // whole changes nothing
    AttAxis x, y;
    x.restore(stream);
    y.restore(stream);
    qint32 count = -1;
    stream >> count;
    // The count is checked before the loop relies on it: with 320 bytes left, at 32 bytes a
    // series, no more than 10 can follow, and a count of 1000 is refused at once.
    if (stream.status() != QDataStream::Ok || count < 0 || count > block.remaining() / leastSeriesBytes)
        throw Exception("The chart's block is damaged: its series count does not fit the block.");
    // The series wait here unconnected, so reading them emits nothing from the chart.
    struct Read {
        QString name;
        quint64 id = 0;
        std::unique_ptr<AttSeries> attributes;
    };
    std::vector<Read> read;
    for (qint32 i = 0; i < count; ++i) {
        Read r;
        stream >> r.name >> r.id;
        // The status is tested before the attributes are read, so a broken name or identifier is
        // not followed by a further read.
        if (stream.status() != QDataStream::Ok) throw Exception("The chart's block is damaged: a series is cut short.");
        r.attributes = std::make_unique<AttSeries>();
        r.attributes->restore(stream);
        if (stream.status() != QDataStream::Ok) throw Exception("The chart's block is damaged: a series is cut short.");
        read.push_back(std::move(r));
    }
    // The chart is touched only from here on, after the last read has succeeded.
    xAxis_.copy(&x);
    yAxis_.copy(&y);
    series_.clear();
    for (Read& r : read) {
        // The series is built anew to get the chart's connections, then takes the attributes that
        // were read; it has no points until setPoints is called.
        Series& s = makeSeries(r.name, quintptr(r.id), r.attributes->getLine()->getColor());
        s.attributes->copy(r.attributes.get());
    }
    // The counter can rise but not fall: restoring four series into a new chart sets it to 4, so
    // the next one added takes colour 4.
    made_ = std::max(made_, count);
    emit changed();
    emit renderRequired();
}

} // namespace morvel3d
