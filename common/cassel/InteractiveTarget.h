#pragma once
// Something the user drags on a plot page: the page's manipulate tool, a
// plot item, a cut plane, the legend, a measuring tool. The page hands its
// mouse and key events to its current interactive target with the render
// target they happen on; an event handler returns true when it used the
// event.
//
// The drag protocol of the base: over the page, getModeFromPosition names
// what lies under the pointer (0 nothing, else the target's own mode) and
// the cursor follows getCursorFromMode. A press on a mode other than 0
// records the press point and calls interactiveStart; while the drag lasts
// every move calls interactiveMove (getOffset: pixels since the press,
// y up), the release calls interactiveFinish and Escape interactiveAbort.
// A derived class's start, abort and finish call the base's first.

#include "gorsk/Vector.h"

#include <QCursor>
#include <QPoint>
#include <QString>

class QContextMenuEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace morvel3d {

class RenderTarget;

class InteractiveTarget {
public:
    InteractiveTarget() = default;
    virtual ~InteractiveTarget();

    virtual bool wheelEvent(RenderTarget*, QWheelEvent*) { return false; }
    virtual bool mousePressEvent(RenderTarget* target, QMouseEvent* event);
    virtual bool mouseReleaseEvent(RenderTarget* target, QMouseEvent* event);
    virtual bool mouseDoubleClickEvent(RenderTarget*, QMouseEvent*) { return false; }
    virtual bool mouseMoveEvent(RenderTarget* target, QMouseEvent* event);
    virtual void enterEvent(RenderTarget*) {}
    // Leaving the page ends nothing; the message is cleared.
    virtual void leaveEvent(RenderTarget*);
    // Escape aborts a drag.
    virtual bool keyPressEvent(RenderTarget* target, QKeyEvent* event);
    virtual bool keyReleaseEvent(RenderTarget*, QKeyEvent*) { return false; }
    virtual bool contextMenuEvent(RenderTarget*, QContextMenuEvent*) { return false; }
    // Marks of the target drawn over the scene (outlines, control points).
    virtual void interactiveRender(RenderTarget*) {}
    // What lies under a widget point (y down): 0 nothing.
    virtual int getModeFromPosition(RenderTarget*, const QPoint&) { return 0; }
    // 1 move, 3 and 4 left and right edges, 5 and 6 bottom and top edges,
    // 7 to 10 corners (top-left, top-right, bottom-left, bottom-right),
    // 16 picking a point; the arrow for 0 and any other mode.
    virtual QCursor getCursorFromMode(int mode) const;
    // The drag starts with the left button; any other sets the mode to 0.
    virtual void interactiveStart(RenderTarget* target, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    virtual void interactiveMove(RenderTarget*) {}
    virtual void interactiveAbort(RenderTarget* target);
    virtual void interactiveFinish(RenderTarget* target);
    virtual QString getInteractiveMessage() const { return message_; }
    // Model extent of what the target lets the user drag; empty here.
    virtual DCube getInteractiveExtent() const { return DCube(); }

    void setInteractiveMessage(const QString& message) { message_ = message; }
    int getMode() const { return mode_; }
    void setMode(int mode) { mode_ = mode; }
    bool isDragging() const { return dragging_; }
    QPoint getPressPoint() const { return press_; }
    QPoint getCurrentPoint() const { return current_; }
    // The pointer's offset since the press in pixels, y up.
    QPoint getOffset() const { return {current_.x() - press_.x(), press_.y() - current_.y()}; }
    Qt::KeyboardModifiers getModifiers() const { return modifiers_; }

private:
    QString message_;
    int mode_ = 0;
    bool dragging_ = false;
    QPoint press_, current_;
    Qt::KeyboardModifiers modifiers_ = Qt::NoModifier;
};

} // namespace morvel3d
