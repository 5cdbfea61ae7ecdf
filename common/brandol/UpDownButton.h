#pragma once
// The small checkable arrow button of a pull-down caption: it points up
// while checked and down while not (reversed for direction 0), and
// announces its state with toggled.

#include <QToolButton>

namespace morvel3d {

class UpDownButton : public QToolButton {
    Q_OBJECT

public:
    explicit UpDownButton(int direction = 1, QWidget* parent = nullptr);
    int direction() const { return direction_; }

private:
    void showState(bool checked);

    int direction_;
};

} // namespace morvel3d
