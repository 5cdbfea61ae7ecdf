/*
 * Turns drags, wheel notches and step slots into steps of the slider's value and paints the ribs
 * to match. Drags, notches and slots all end in stepBy, which wraps or clamps, sets the value and
 * then emits incremented. A drag is measured from its press position, with dragged_ holding the
 * units already applied, so the press, move and release handlers share dragging_, pressPos_ and
 * dragged_.
 */
#include "brandol/QtThumbWheel.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

QtThumbWheel::QtThumbWheel(QWidget* parent) : QAbstractSlider(parent) {
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::WheelFocus);
}

void QtThumbWheel::setTransmissionRatio(double ratio) {
    // mouseMoveEvent divides by the ratio, so zero, negative, infinite and NaN values leave the
    // old one in place.
    if (ratio > 0.0 && std::isfinite(ratio)) transmissionRatio_ = ratio;
}

QSize QtThumbWheel::sizeHint() const { return orientation() == Qt::Horizontal ? QSize(80, 18) : QSize(18, 80); }

QSize QtThumbWheel::minimumSizeHint() const { return orientation() == Qt::Horizontal ? QSize(24, 12) : QSize(12, 24); }

void QtThumbWheel::decSingleStep() { stepBy(-singleStep()); }
void QtThumbWheel::incSingleStep() { stepBy(singleStep()); }
void QtThumbWheel::decPageStep() { stepBy(-pageStep()); }
void QtThumbWheel::incPageStep() { stepBy(pageStep()); }

void QtThumbWheel::stepBy(int step) {
    if (step == 0) return;
    const qint64 lo = minimum(), hi = maximum();
    // 64 bits keep value plus step and the span from overflowing int.
    qint64 v = qint64(value()) + step;
    if (wrapsAround_ && hi > lo) {
        const qint64 span = hi - lo + 1;
        // The added span and second modulo make a negative remainder positive: in the range 0 to
        // 99, 98 + 5 gives 103 and wraps to 3, while 2 - 5 gives -3 and wraps to 97.
        v = lo + ((v - lo) % span + span) % span;
    } else {
        v = qBound(lo, v, hi);
    }
    setValue(int(v));
    emit incremented(step);
}

// Widget y grows downwards, so it is negated and an upward drag raises the value.
int QtThumbWheel::along(const QPoint& p) const { return orientation() == Qt::Horizontal ? p.x() : -p.y(); }

void QtThumbWheel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    dragging_ = true;
    pressPos_ = along(event->pos());
    dragged_ = 0;
    event->accept();
}

void QtThumbWheel::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    // Counting whole units from the press keeps the fractions: with a ratio of 4, 10 pixels give 2
    // units and 13 give 3, so the second move applies 1.
    const int total = int(std::trunc((along(event->pos()) - pressPos_) / transmissionRatio_));
    const int step = total - dragged_;
    dragged_ = total;
    stepBy(step);
    update();
}

void QtThumbWheel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    event->accept();
}

void QtThumbWheel::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0) return;
    stepBy(notches * singleStep());
    update();
    event->accept();
}

void QtThumbWheel::paintEvent(QPaintEvent*) {
    // a wheel seen edge on: shaded across its axis, ribs that move with the
    // value, closer together toward the rims
    QPainter p(this);
    const bool horizontal = orientation() == Qt::Horizontal;
    const QRect r = rect().adjusted(1, 1, -1, -1);
    QLinearGradient shade(r.topLeft(), horizontal ? r.topRight() : r.bottomLeft());
    shade.setColorAt(0.0, palette().color(QPalette::Dark));
    shade.setColorAt(0.5, palette().color(QPalette::Light));
    shade.setColorAt(1.0, palette().color(QPalette::Dark));
    p.fillRect(r, shade);
    p.setPen(palette().color(QPalette::Shadow));
    p.drawRect(r);
    const int length = horizontal ? r.width() : r.height();
    if (length <= 0) return;
    const double pi = 3.14159265358979323846;
    // Half the length is the wheel's radius, so this angle in radians makes ribs near the middle
    // move transmissionRatio_ pixels per unit.
    const double turn = double(value()) * transmissionRatio_ / (length / 2.0);
    const int ribs = 12;
    for (int i = 0; i < ribs; ++i) {
        const double a = std::fmod(turn + 2.0 * pi * i / ribs, 2.0 * pi);
        if (a > pi) continue; // the back of the wheel
        const int at = int((1.0 - std::cos(a)) / 2.0 * length);
        if (horizontal)
            p.drawLine(r.left() + at, r.top() + 2, r.left() + at, r.bottom() - 2);
        else
            p.drawLine(r.left() + 2, r.bottom() - at, r.right() - 2, r.bottom() - at);
    }
}
