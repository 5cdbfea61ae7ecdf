/*
 * Chooses the arrow by comparing the checked state with whether direction is non-zero; equal means
 * up.
 */
#include "brandol/UpDownButton.h"

namespace morvel3d {

UpDownButton::UpDownButton(int direction, QWidget* parent) : QToolButton(parent), direction_(direction) {
    setCheckable(true);
    setAutoRaise(true);
    connect(this, &QToolButton::toggled, this, &UpDownButton::showState);
    // toggled comes only with a change, so the first arrow is set here.
    showState(isChecked());
}

void UpDownButton::showState(bool checked) { setArrowType(checked == (direction_ != 0) ? Qt::UpArrow : Qt::DownArrow); }

} // namespace morvel3d
