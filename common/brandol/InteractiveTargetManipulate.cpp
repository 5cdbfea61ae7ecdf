/*
 * Forwards page events to one selected target and answers false or an empty value when there is
 * none. The handlers ask getCurrentTarget anew on each call and keep no copy of its answer, so a
 * target destroyed between two events is not reached. setCurrentTarget is the one place that
 * changes the selection; it writes target_ and guard_ together and then announces the change.
 */
#include "brandol/InteractiveTargetManipulate.h"

namespace morvel3d {

InteractiveTargetManipulate::InteractiveTargetManipulate(QObject* parent) : QObject(parent) {}

InteractiveTargetManipulate::~InteractiveTargetManipulate() = default;

// target_ keeps its old address after the target is destroyed, while the QPointer guard_ turns
// null by itself. Read target_ through this method only, or a dangling pointer may be used.
InteractiveTarget* InteractiveTargetManipulate::getCurrentTarget() const { return guard_ ? target_ : nullptr; }

bool InteractiveTargetManipulate::setCurrentTarget(InteractiveTarget* target, RenderTarget* render) {
    QObject* object = target ? dynamic_cast<QObject*>(target) : nullptr;
    // Selecting this object itself is refused, because each handler would then forward to itself
    // without end.
    if (target && (!object || target == this)) return false;
    // A destroyed target counts as none, so passing null after its destruction returns false and
    // emits nothing.
    if (target == getCurrentTarget()) return false;
    // The drag is ended while the old target is still the current one; render may be null and is
    // passed on as it is.
    if (InteractiveTarget* old = getCurrentTarget(); old && old->isDragging()) old->interactiveAbort(render);
    target_ = target;
    guard_ = object;
    // Emitted after both pointers are set, so a connected slot that asks getCurrentTarget gets the
    // new target.
    emit currentTargetChanged();
    return true;
}

bool InteractiveTargetManipulate::wheelEvent(RenderTarget* target, QWheelEvent* event) {
    InteractiveTarget* t = getCurrentTarget();
    return t && t->wheelEvent(target, event);
}

bool InteractiveTargetManipulate::mousePressEvent(RenderTarget* target, QMouseEvent* event) {
    InteractiveTarget* t = getCurrentTarget();
    return t && t->mousePressEvent(target, event);
}

bool InteractiveTargetManipulate::mouseReleaseEvent(RenderTarget* target, QMouseEvent* event) {
    InteractiveTarget* t = getCurrentTarget();
    return t && t->mouseReleaseEvent(target, event);
}

bool InteractiveTargetManipulate::mouseDoubleClickEvent(RenderTarget* target, QMouseEvent* event) {
    InteractiveTarget* t = getCurrentTarget();
    return t && t->mouseDoubleClickEvent(target, event);
}

bool InteractiveTargetManipulate::mouseMoveEvent(RenderTarget* target, QMouseEvent* event) {
    InteractiveTarget* t = getCurrentTarget();
    return t && t->mouseMoveEvent(target, event);
}

void InteractiveTargetManipulate::enterEvent(RenderTarget* target) {
    if (InteractiveTarget* t = getCurrentTarget()) t->enterEvent(target);
}

void InteractiveTargetManipulate::leaveEvent(RenderTarget* target) {
    if (InteractiveTarget* t = getCurrentTarget()) t->leaveEvent(target);
}

bool InteractiveTargetManipulate::keyPressEvent(RenderTarget* target, QKeyEvent* event) {
    InteractiveTarget* t = getCurrentTarget();
    return t && t->keyPressEvent(target, event);
}

bool InteractiveTargetManipulate::keyReleaseEvent(RenderTarget* target, QKeyEvent* event) {
    InteractiveTarget* t = getCurrentTarget();
    return t && t->keyReleaseEvent(target, event);
}

bool InteractiveTargetManipulate::contextMenuEvent(RenderTarget* target, QContextMenuEvent* event) {
    InteractiveTarget* t = getCurrentTarget();
    return t && t->contextMenuEvent(target, event);
}

void InteractiveTargetManipulate::interactiveRender(RenderTarget* target) {
    if (InteractiveTarget* t = getCurrentTarget()) t->interactiveRender(target);
}

QString InteractiveTargetManipulate::getInteractiveMessage() const {
    InteractiveTarget* t = getCurrentTarget();
    return t ? t->getInteractiveMessage() : QString();
}

DCube InteractiveTargetManipulate::getInteractiveExtent() const {
    InteractiveTarget* t = getCurrentTarget();
    return t ? t->getInteractiveExtent() : DCube();
}

} // namespace morvel3d
