/*
 * Goes from a widget to the screen under its window, from the screen to a dpi, and from the dpi to
 * one factor that the integer, point and pixmap functions multiply by. No result is cached, so
 * after a window moves to another monitor the next call uses that monitor's factor.
 */
#include "DpiScaling.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kelbro {

namespace {
// Kept apart from the factor: no function here reads it when scaling.
bool largeResolution = false;
} // namespace

double physicalDPI(QWidget* widget) {
    if (!widget) widget = QApplication::activeModalWidget();
    if (!widget) widget = QApplication::activeWindow();
    if (!widget) return 1.0;
    const QWidget* window = widget->window();
    // Halves rounded to nearest, an exact .5 up: (n + 1) / 2 for n >= 0.
    const QPoint centre = window->pos() + QPoint((window->width() + 1) / 2, (window->height() + 1) / 2);
    const QScreen* screen = QGuiApplication::screenAt(centre);
    return screen ? screen->physicalDotsPerInch() : 1.0;
}

// Flooring before halving gives the steps: 160 / 50 = 3.2, floored to 3, yields 1.5. At 96 the
// result would be 0.5, which the lower bound lifts to 1.0, so nothing is shrunk.
double dpiFactor(double dpi) { return std::max(1.0, 0.5 * std::floor(dpi / 50.0)); }

double dpiScaling(QWidget* widget) { return dpiFactor(physicalDPI(widget)); }

int dpiScale(int value, QWidget* widget) { return static_cast<int>(value * dpiScaling(widget)); }

QPoint dpiScale(const QPoint& point, QWidget* widget) {
    const double factor = dpiScaling(widget);
    return QPoint(static_cast<int>(point.x() * factor), static_cast<int>(point.y() * factor));
}

QPixmap loadAndScalePixmap(const QString& fileName, QWidget* widget) {
    const QPixmap pixmap(fileName);
    if (pixmap.isNull()) return pixmap;
    const double factor = dpiScaling(widget);
    return pixmap.scaled(static_cast<int>(pixmap.width() * factor), static_cast<int>(pixmap.height() * factor),
                         Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool isLargeResolution() { return largeResolution; }

void setIsLargeResolution(bool large) { largeResolution = large; }

} // namespace kelbro
