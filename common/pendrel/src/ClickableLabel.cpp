/*
 * Passes a mouse release inside a label on as a click of its buddy, if that is a button.
 */
#include "ClickableLabel.h"

#include <QAbstractButton>
#include <QMouseEvent>

namespace morvel3d {

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    // After a press the label holds the mouse, so a release can also arrive from outside it.
    if (!rect().contains(event->pos())) return;
    if (auto* button = qobject_cast<QAbstractButton*>(buddy())) button->click();
}

} // namespace morvel3d
