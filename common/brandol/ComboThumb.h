#pragma once
// A thumb wheel between a minus and a plus button, with an icon: the View
// control set's turn, pan, move and zoom controls. The buttons step the
// wheel by one single step (held, they repeat); every step and the wheel's
// press and release carry the keyboard modifiers held.

#include <QWidget>

class QLabel;
class QPixmap;

namespace morvel3d {

class ThumbWheel;
class ToolButton;

class ComboThumb : public QWidget {
    Q_OBJECT

public:
    // orientation 2: vertical (minus, wheel, plus, icon from the top down);
    // anything else horizontal (icon, minus, wheel, plus).
    explicit ComboThumb(int orientation, QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    void setWrapsAround(bool on);
    void setToolTips(const QString& low, const QString& high, const QString& wheel);
    void setPixmap(const QPixmap& pixmap);

    ToolButton* lowButton() const { return low_; }
    ToolButton* highButton() const { return high_; }
    ThumbWheel* wheel() const { return wheel_; }
    QLabel* iconLabel() const { return icon_; }

signals:
    void sliderPressed(bool pressed, Qt::KeyboardModifiers modifiers);
    void incremented(int step, Qt::KeyboardModifiers modifiers);
    void buttonClicked(bool high, Qt::KeyboardModifiers modifiers);

protected slots:
    void onLowButtonClicked(Qt::KeyboardModifiers modifiers);
    void onHighButtonClicked(Qt::KeyboardModifiers modifiers);

private:
    ToolButton* low_;
    ToolButton* high_;
    ThumbWheel* wheel_;
    QLabel* icon_;
};

} // namespace morvel3d
