/*
 * Writes legend lines from top to bottom with a painter. Each line takes its font from the current
 * text attribute, moves the shared line position down to the baseline, draws there, and then moves
 * on by the descent, so the order of calls is the order on the page. The position itself is kept
 * by the derived class through getY and addY.
 */
#include "cassel/LegendBase.h"

#include "cassel/AttText.h"

#include <QPainter>

namespace morvel3d {

LegendBase::LegendBase(bool isDefault) : default_(isDefault) {}

LegendBase::~LegendBase() = default;

void LegendBase::setDefaultFont(AttText* text) {
    if (!text) return;
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8);
    text->setFont(f);
    text->setSize(40);
    text->setStyle(0);
    text->setColor(Qt::black);
}

QFont LegendBase::lineFont() const { return text_ ? text_->getFont(getSize().width()) : QFont(); }

int LegendBase::startLine(const QFontMetrics& metrics) {
    // With the position at 10, an ascent of 12 and a leading of 2, the baseline is 24; a descent
    // of 3 then leaves the next line starting at 27.
    addY(metrics.ascent() + metrics.leading());
    return getY();
}

QFontMetrics LegendBase::add(QPainter& painter, const QString& text, int level, bool useColor) {
    const QFont font = lineFont();
    const QFontMetrics metrics(font, painter.device());
    const int baseline = startLine(metrics);
    const Vector3<float> at = getPosition(level);
    painter.save();
    painter.setFont(font);
    if (useColor && text_) painter.setPen(text_->getColor());
    painter.drawText(QPointF(at.x(), baseline), text);
    painter.restore();
    addY(metrics.descent());
    return metrics;
}

QFontMetrics LegendBase::addColor(QPainter& painter, const QString& text, const QColor& color, int level) {
    const QFont font = lineFont();
    const QFontMetrics metrics(font, painter.device());
    const int baseline = startLine(metrics);
    const Vector3<float> at = getPosition(level);
    const int side = metrics.ascent();
    painter.save();
    painter.fillRect(QRectF(at.x(), baseline - side, side, side), color);
    painter.setFont(font);
    if (text_) painter.setPen(text_->getColor());
    // The text clears the square by one average character: from x 10, with ascent 12 and average
    // width 6, it starts at 28.
    painter.drawText(QPointF(at.x() + side + metrics.averageCharWidth(), baseline), text);
    painter.restore();
    addY(metrics.descent());
    return metrics;
}

QFontMetrics LegendBase::addVector(QPainter& painter, const QString& text, const DVect3& value, int level) {
    // A value of (1, 2.5, 12345) under "Origin" reads "Origin (1,2.5,1.23e+04)".
    const QString line = QStringLiteral("%1 (%2,%3,%4)")
                             .arg(text)
                             .arg(value.x(), 0, 'g', 3)
                             .arg(value.y(), 0, 'g', 3)
                             .arg(value.z(), 0, 'g', 3);
    return add(painter, line, level, true);
}

} // namespace morvel3d
