/*
 * Shows a colour as an icon, and its name in the buddy label, and changes it through setColor,
 * whether from code or from the dialog.
 */
#include "cassel/ColorButton.h"

#include "morvel/IParse.h"

#include <QColorDialog>
#include <QLabel>
#include <QPixmap>

namespace morvel3d {

ColorButton::ColorButton(const QColor& color, QWidget* parent) : QToolButton(parent), color_(color) {
    connect(this, &QToolButton::clicked, this, &ColorButton::pick);
    showColor();
}

void ColorButton::setBuddy(QLabel* label) {
    buddy_ = label;
    showColor();
}

void ColorButton::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    showColor();
    emit colorChanged(color_);
}

void ColorButton::pick() {
    const QColor chosen = QColorDialog::getColor(color_, this);
    // A cancelled dialog returns an invalid colour, which must not replace the current one.
    if (chosen.isValid()) setColor(chosen);
}

void ColorButton::showColor() {
    QPixmap swatch(16, 16);
    swatch.fill(color_);
    setIcon(QIcon(swatch));
    if (buddy_) buddy_->setText(colorutil::getName(color_));
}

} // namespace morvel3d

namespace colorutil {

QColor toColor(const QString& text) { return QColor(text.trimmed()); }

QColor requireColor(morvel::IParse& parse) {
    const QColor color = toColor(parse.requireString());
    if (!color.isValid()) parse.error(3);
    return color;
}

// Compares red, green and blue only, so alpha is ignored. Where names share a value, such as aqua
// and cyan, the first in Qt's list is returned.
QString getName(const QColor& color) {
    for (const QString& name : QColor::colorNames())
        if (QColor(name).rgb() == color.rgb()) return name;
    return color.name();
}

} // namespace colorutil
