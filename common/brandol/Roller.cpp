/*
 * Turns mouse and wheel input into calls on the attached view and paints a disc that stays the
 * same however the view is turned. A press notes the kind of drag and its start, each move passes
 * on the stretch since the last position, and a release ends the drag.
 */
#include "brandol/Roller.h"

#include "brandol/View.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QWheelEvent>

namespace morvel3d {

Roller::Roller(QWidget* parent) : QWidget(parent) {}

void Roller::setView(View* view) { view_ = view; }

View* Roller::view() const { return view_; }

void Roller::mousePressEvent(QMouseEvent* event) {
    // A second button pressed during a drag changes neither its kind nor its last position.
    if (leftDrag_ || rightDrag_) return;
    if (event->button() == Qt::RightButton) {
        rightDrag_ = true;
        lastPos_ = event->pos();
    } else if (event->button() == Qt::LeftButton) {
        leftDrag_ = true;
        lastPos_ = event->pos();
        if (view_) view_->setDragging(true);
    }
    emit sketchModeChanged(true);
}

void Roller::mouseMoveEvent(QMouseEvent* event) {
    if (!view_) return;
    // The shorter side serves both directions, so equal mouse paths turn the view equally in a
    // wide or tall widget.
    const int s = qMin(width(), height());
    const QSize size(s, s);
    if (leftDrag_)
        view_->rotateByDrag(lastPos_, event->pos(), size, event->modifiers().testFlag(Qt::ControlModifier));
    else if (rightDrag_)
        view_->translateByDrag(lastPos_, event->pos(), size, DVect3(0.0, 0.0, 0.0));
    // Moves are passed on piecewise; without this step the whole way from the press would be
    // applied again at each move.
    lastPos_ = event->pos();
}

void Roller::mouseReleaseEvent(QMouseEvent*) {
    leftDrag_ = false;
    rightDrag_ = false;
    if (view_) view_->setDragging(false);
    emit sketchModeChanged(false);
}

void Roller::wheelEvent(QWheelEvent* event) {
    if (view_) view_->wheelStep(event->angleDelta().y(), event->modifiers().testFlag(Qt::ControlModifier));
    // Accepted even without a view, so the wheel does not go on to scroll a parent widget.
    event->accept();
}

void Roller::paintEvent(QPaintEvent*) {
    const int c = qMin(width(), height());
    const int ox = (width() - c) / 2;
    const int oy = (height() - c) / 2;
    // The focal point lies a quarter of the side right of and above the centre, which makes the
    // disc look lit from there.
    QRadialGradient shade(QPointF(ox + c / 2, oy + c / 2), c, QPointF(ox + c / 2 + c / 4, oy + c / 2 - c / 4));
    shade.setColorAt(0.0, QColor(207, 204, 196));
    shade.setColorAt(1.0, QColor(104, 102, 98));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(QRect(ox, oy, c, c));
}

} // namespace morvel3d
