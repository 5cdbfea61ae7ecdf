#pragma once
// The thumb wheel of a ComboThumb: its steps and its press and release
// carry the keyboard modifiers held at the press (or given to a step slot).

#include "brandol/QtThumbWheel.h"

namespace morvel3d {

class ThumbWheel : public QtThumbWheel {
    Q_OBJECT

public:
    explicit ThumbWheel(QWidget* parent = nullptr);

public slots:
    void decSingleStep(Qt::KeyboardModifiers modifiers);
    void incSingleStep(Qt::KeyboardModifiers modifiers);
    void decPageStep(Qt::KeyboardModifiers modifiers);
    void incPageStep(Qt::KeyboardModifiers modifiers);

signals:
    void incremented(int step, Qt::KeyboardModifiers modifiers);
    // true at the press, false at the release, both with the press's
    // modifiers.
    void sliderPressed(bool pressed, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void onIncremented(int step);
    void onSliderPressed();
    void onSliderReleased();

private:
    template <class Step> void withModifiers(Qt::KeyboardModifiers modifiers, Step step);

    Qt::KeyboardModifiers modifiers_;
};

} // namespace morvel3d
