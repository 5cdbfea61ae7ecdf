/*
 * Lets the base class paint the whole check box, then covers its indicator with a triangle chosen
 * by the checked state.
 */
#include "DisclosureButton.h"

#include "DpiScaling.h"

#include <QPainter>

namespace kelbro {

DisclosureButton::DisclosureButton(const QString& text, QWidget* parent)
    : QCheckBox(text, parent), open_(QStringLiteral(":/brandol/Icons/triangleopen.png")),
      closed_(QStringLiteral(":/brandol/Icons/triangleclosed.png")) {}

DisclosureButton::~DisclosureButton() = default;

void DisclosureButton::paintEvent(QPaintEvent* event) {
    QCheckBox::paintEvent(event);
    QPainter painter(this);
    const int s = dpiScale(16, this);
    const int h = height();
    // Must follow the base painting, or the check mark would show. QRect includes both corners, so
    // a height of 20 fills 20 x 20 pixels.
    painter.fillRect(QRect(QPoint(0, 0), QPoint(h - 1, h - 1)), palette().brush(QPalette::Window));
    const QImage& picture = isChecked() ? open_ : closed_;
    if (!picture.isNull())
        painter.drawImage(QPoint(0, 0), picture.scaled(s, s, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

} // namespace kelbro
