/*
 * Loads a picture and scales it together with its hot spot by one factor, so the hot spot stays on
 * the same detail of the image.
 */
#include "Cursor.h"

#include "DpiScaling.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace kelbro {

QCursor makeCursor(const QString& fileName, int hotX, int hotY) {
    QPixmap picture(fileName);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Leaves before the screen is dereferenced and before a null picture would be scaled.
    if (!screen || picture.isNull()) return QCursor(picture, hotX, hotY);
    const double factor = dpiFactor(screen->physicalDotsPerInch());
    picture = picture.scaled(static_cast<int>(picture.width() * factor), static_cast<int>(picture.height() * factor),
                             Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QCursor(picture, static_cast<int>(hotX * factor), static_cast<int>(hotY * factor));
}

QCursor* createCursor(const QString& fileName, int hotX, int hotY) {
    return new QCursor(makeCursor(fileName, hotX, hotY));
}

} // namespace kelbro
