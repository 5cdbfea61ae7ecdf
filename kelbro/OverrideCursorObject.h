#pragma once
// A scope guard for the application's override cursor: it pushes at most
// one cursor on the override-cursor stack (QGuiApplication::
// setOverrideCursor) and pops it once, on restore() or at destruction.
// activate() while active changes nothing; restore() while inactive does
// nothing. Not copyable: two guards would pop the one cursor pushed.

#include <QCursor>

namespace kelbro {

class OverrideCursorObject {
public:
    OverrideCursorObject() = default;
    OverrideCursorObject(const QCursor& cursor, bool activate);
    ~OverrideCursorObject();
    OverrideCursorObject(const OverrideCursorObject&) = delete;
    OverrideCursorObject& operator=(const OverrideCursorObject&) = delete;

    void activate(const QCursor& cursor);
    void restore();

private:
    bool active_ = false;
};

} // namespace kelbro
