/*
 * Turns mouse and key events into a drag, carried in a mode, a dragging flag and two points. Moves
 * without a drag refresh the mode and cursor; a press fixes the mode and start point, and
 * interactiveStart decides whether a drag begins. From then on moves go to interactiveMove until a
 * release or Escape clears the flag.
 */
#include "cassel/InteractiveTarget.h"

#include "cassel/RenderTarget.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace morvel3d {

InteractiveTarget::~InteractiveTarget() = default;

QCursor InteractiveTarget::getCursorFromMode(int mode) const {
    switch (mode) {
    case 1:
        return QCursor(Qt::SizeAllCursor);
    case 3:
    case 4:
        return QCursor(Qt::SizeHorCursor);
    case 5:
    case 6:
        return QCursor(Qt::SizeVerCursor);
    case 7:
    case 10:
        return QCursor(Qt::SizeFDiagCursor);
    case 8:
    case 9:
        return QCursor(Qt::SizeBDiagCursor);
    case 16:
        return QCursor(Qt::CrossCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

bool InteractiveTarget::mouseMoveEvent(RenderTarget* target, QMouseEvent* event) {
    if (dragging_) {
        current_ = event->pos();
        interactiveMove(target);
        return true;
    }
    mode_ = getModeFromPosition(target, event->pos());
    if (target) target->setCursor(getCursorFromMode(mode_));
    return mode_ != 0;
}

bool InteractiveTarget::mousePressEvent(RenderTarget* target, QMouseEvent* event) {
    // A second button pressed in mid-drag is swallowed, so the mode and press point that getOffset
    // measures from stay put.
    if (dragging_) return true;
    mode_ = getModeFromPosition(target, event->pos());
    if (!mode_) return false;
    // Both points are set before interactiveStart, so an override already reads an offset of
    // (0,0).
    press_ = current_ = event->pos();
    modifiers_ = event->modifiers();
    interactiveStart(target, event->button(), event->modifiers());
    return true;
}

bool InteractiveTarget::mouseReleaseEvent(RenderTarget* target, QMouseEvent* event) {
    if (!dragging_) return false;
    current_ = event->pos();
    interactiveFinish(target);
    return true;
}

void InteractiveTarget::leaveEvent(RenderTarget*) {
    if (!dragging_) message_.clear();
}

bool InteractiveTarget::keyPressEvent(RenderTarget* target, QKeyEvent* event) {
    if (!dragging_ || event->key() != Qt::Key_Escape) return false;
    interactiveAbort(target);
    return true;
}

void InteractiveTarget::interactiveStart(RenderTarget*, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    modifiers_ = modifiers;
    // A right press on mode 1 ends with mode 0 and no drag, yet mousePressEvent still reports the
    // event as used.
    if (button != Qt::LeftButton) mode_ = 0;
    dragging_ = mode_ != 0;
}

void InteractiveTarget::interactiveAbort(RenderTarget*) { dragging_ = false; }

void InteractiveTarget::interactiveFinish(RenderTarget*) { dragging_ = false; }

} // namespace morvel3d
