#include "brandol/ToolButton.h"

#include <QMouseEvent>

namespace morvel3d {

ToolButton::ToolButton(QWidget* parent) : QToolButton(parent) {
    connect(this, &QAbstractButton::clicked, this, &ToolButton::onClicked);
}

void ToolButton::mousePressEvent(QMouseEvent* event) {
    modifiers_ = event->modifiers();
    QToolButton::mousePressEvent(event);
}

void ToolButton::mouseReleaseEvent(QMouseEvent* event) {
    // the base release may click, which still carries the press's modifiers
    QToolButton::mouseReleaseEvent(event);
    modifiers_ = Qt::NoModifier;
}

void ToolButton::onClicked() { emit clicked(modifiers_); }

} // namespace morvel3d
