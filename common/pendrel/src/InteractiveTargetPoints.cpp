/*
 * Runs the picking sequence on count_, whose parity tells a following point (odd) from a fixed one
 * (even). Pointer moves place the next point provisionally, left clicks fix it, and the last click
 * opens the result box.
 */
#include "InteractiveTargetPoints.h"

#include "cassel/InformationBox.h"

#include <QMouseEvent>
#include <QWidget>

namespace morvel3d {

InteractiveTargetPoints::InteractiveTargetPoints(QObject* parent, QObject* page, int points)
    : InteractiveTargetPlotPage(parent, page), points_(points) {}

InteractiveTargetPoints::~InteractiveTargetPoints() = default;

int InteractiveTargetPoints::pointToFix() const { return count_ >= 2 * points_ ? 0 : count_ / 2; }

int InteractiveTargetPoints::getModeFromPosition(RenderTarget* target, const QPoint& pos) {
    if (!getPage()) return 0;
    DVect3 p;
    if (surfacePosition(target, pos, &p)) {
        if (count_ >= 2 * points_) {
            setInteractiveMessage(tr("Left Click: Set New First Point, Right Click: Reset"));
            return 16;
        }
        // Counts 2 and 3 both give k = 1, so the second point starts to follow and goes on
        // following at count 3.
        const int k = count_ / 2;
        point_[k] = p;
        count_ = 2 * k + 1;
        if (k == 0)
            setInteractiveMessage(tr("Left Click: Set First Point"));
        else if (k == 1)
            setInteractiveMessage(tr("Left Click: Set Second Point, Right Click: Reset"));
        else
            setInteractiveMessage(tr("Left Click: Set Third Point, Right Click: Reset"));
        updatePage();
        return 16;
    }
    if (count_ % 2 == 1) {
        // Off the model the following point is dropped: 3 falls to 2, and the fixed ones stay.
        --count_;
        updatePage();
    }
    setInteractiveMessage(tr("Right Click: Reset"));
    return 0;
}

bool InteractiveTargetPoints::mousePressEvent(RenderTarget* target, QMouseEvent* event) {
    if (event->button() == Qt::RightButton && count_ != 0) {
        count_ = 0;
        updatePage();
        return true;
    }
    if (event->button() != Qt::LeftButton) return InteractiveTargetPlotPage::mousePressEvent(target, event);
    DVect3 p;
    // The position is looked up afresh, so a click works without a pointer move before it.
    if (!getPage() || !surfacePosition(target, event->pos(), &p)) return false;
    const int k = pointToFix();
    point_[k] = p;
    count_ = 2 * k + 2;
    updatePage();
    if (count_ == 2 * points_) {
        InformationBox box(qobject_cast<QWidget*>(getPage()));
        fillResultBox(&box);
        // The box is modal, so the page is told to redraw before it opens.
        box.exec();
    }
    return true;
}

} // namespace morvel3d
