#pragma once
// Display scaling: pictures, icons and cursors are sized by one factor taken
// from the physical dots per inch of the screen that shows a widget,
//   factor = max(1.0, 0.5 * floor(dpi / 50)),
// so below 150 dpi 1.0, from 150 to under 200 1.5, from 200 to under 250
// 2.0, and so on in steps of 0.5. Without a widget, window or screen the dpi
// is 1.0 and the factor 1.0. GUI thread only.
//
// The large-resolution flag, false at load, is set once by
// preApplicationInitialize (StartupSettings.h) from
// native::detectLargeResolution (native/DisplayMode.h); icons read it.

#include <QPixmap>
#include <QPoint>
#include <QString>

class QWidget;

namespace kelbro {

// Physical dots per inch of the screen holding the centre of the widget's
// window; a null widget stands for the active modal widget, else the active
// window. 1.0 when there is none or no screen lies under the centre.
double physicalDPI(QWidget* widget);

// The factor for a dpi value, by the rule above.
double dpiFactor(double dpi);

// The factor for the widget: dpiFactor(physicalDPI(widget)).
double dpiScaling(QWidget* widget);

// value * factor and each coordinate * factor, truncated toward zero:
// 3 at 1.5 gives 4, the point (3, -3) gives (4, -4).
int dpiScale(int value, QWidget* widget);
QPoint dpiScale(const QPoint& point, QWidget* widget);

// The picture of the file enlarged by the widget's factor (aspect kept,
// smooth); a null pixmap when the file cannot be read, without asking for
// the screen.
QPixmap loadAndScalePixmap(const QString& fileName, QWidget* widget);

bool isLargeResolution();
void setIsLargeResolution(bool large);

} // namespace kelbro
