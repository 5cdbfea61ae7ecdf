/*
 * Keeps active_ equal to whether this object has a cursor on Qt's stack, so each push is matched
 * by one pop.
 */
#include "OverrideCursorObject.h"

#include <QGuiApplication>

namespace kelbro {

OverrideCursorObject::OverrideCursorObject(const QCursor& cursor, bool activate) : active_(activate) {
    if (active_) QGuiApplication::setOverrideCursor(cursor);
}

OverrideCursorObject::~OverrideCursorObject() { restore(); }

void OverrideCursorObject::activate(const QCursor& cursor) {
    if (active_) return;
    active_ = true;
    QGuiApplication::setOverrideCursor(cursor);
}

void OverrideCursorObject::restore() {
    // After an explicit restore the destructor finds the flag false and leaves other code's
    // cursors alone.
    if (active_) QGuiApplication::restoreOverrideCursor();
    active_ = false;
}

} // namespace kelbro
