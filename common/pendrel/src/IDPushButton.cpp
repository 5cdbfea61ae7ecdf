/*
 * Turns a plain click into a second signal that carries the button's stored number.
 */
#include "IDPushButton.h"

namespace morvel3d {

IDPushButton::IDPushButton(const QString& text, int id, QWidget* parent) : QPushButton(text, parent), id_(id) {
    connect(this, &QAbstractButton::clicked, this, &IDPushButton::onClick);
}

void IDPushButton::onClick() { emit clicked(id_); }

} // namespace morvel3d
