/*
 * Adds the keyboard modifiers to the base wheel's signals: the private slots receive the plain
 * signals and emit the two-argument forms with modifiers_. That field must therefore be set before
 * any base code that may signal, and cleared only afterwards.
 */
#include "brandol/ThumbWheel.h"

#include <QMouseEvent>

namespace morvel3d {

ThumbWheel::ThumbWheel(QWidget* parent) : QtThumbWheel(parent) {
    connect(this, &QtThumbWheel::incremented, this, &ThumbWheel::onIncremented);
    connect(this, &QAbstractSlider::sliderPressed, this, &ThumbWheel::onSliderPressed);
    connect(this, &QAbstractSlider::sliderReleased, this, &ThumbWheel::onSliderReleased);
}

void ThumbWheel::mousePressEvent(QMouseEvent* event) {
    modifiers_ = event->modifiers();
    QtThumbWheel::mousePressEvent(event);
    // The class's own sliderPressed hides the base signal, so the base one is named in full; it
    // leads to onSliderPressed.
    emit QAbstractSlider::sliderPressed();
}

void ThumbWheel::mouseReleaseEvent(QMouseEvent* event) {
    QtThumbWheel::mouseReleaseEvent(event);
    emit QAbstractSlider::sliderReleased();
    // Cleared last, so that the release signal still carries the modifiers.
    modifiers_ = Qt::NoModifier;
}

void ThumbWheel::onIncremented(int step) { emit incremented(step, modifiers_); }
void ThumbWheel::onSliderPressed() { emit sliderPressed(true, modifiers_); }
void ThumbWheel::onSliderReleased() { emit sliderPressed(false, modifiers_); }

template <class Step> void ThumbWheel::withModifiers(Qt::KeyboardModifiers modifiers, Step step) {
    // The old value is put back after the step, so a step slot called during a mouse press does
    // not lose the modifiers of that press.
    const Qt::KeyboardModifiers saved = modifiers_;
    modifiers_ = modifiers;
    step();
    modifiers_ = saved;
}

void ThumbWheel::decSingleStep(Qt::KeyboardModifiers m) {
    withModifiers(m, [this] { QtThumbWheel::decSingleStep(); });
}
void ThumbWheel::incSingleStep(Qt::KeyboardModifiers m) {
    withModifiers(m, [this] { QtThumbWheel::incSingleStep(); });
}
void ThumbWheel::decPageStep(Qt::KeyboardModifiers m) {
    withModifiers(m, [this] { QtThumbWheel::decPageStep(); });
}
void ThumbWheel::incPageStep(Qt::KeyboardModifiers m) {
    withModifiers(m, [this] { QtThumbWheel::incPageStep(); });
}

} // namespace morvel3d
