#pragma once
// The application's wait cursor for a scope: set on construction, taken
// off on release() (before a message box, say) or at the end of the scope,
// whichever comes first, so that it is removed exactly once on every path.

#include <QApplication>

namespace morvel3d {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void release() {
        if (on_) QApplication::restoreOverrideCursor();
        on_ = false;
    }

private:
    bool on_ = true;
};

} // namespace morvel3d
