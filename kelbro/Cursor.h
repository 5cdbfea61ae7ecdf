#pragma once
// Cursors from picture files, sized for the primary screen: the picture and
// the hot spot are multiplied by the DPI factor of the primary screen's
// physical dots per inch (DpiScaling.h), each truncated, the picture smooth
// and with its aspect kept. A 32 x 32 picture with hot spot (5, 7) becomes
// 64 x 64 with (10, 14) at 200 dpi and 48 x 48 with (7, 10) at 150 dpi.
// Without a primary screen, or from a file that cannot be read, the
// picture is taken as loaded with the hot spot unchanged.

#include <QCursor>
#include <QString>

namespace kelbro {

QCursor makeCursor(const QString& fileName, int hotX, int hotY);

// The same cursor on the heap; the caller owns it.
QCursor* createCursor(const QString& fileName, int hotX, int hotY);

} // namespace kelbro
