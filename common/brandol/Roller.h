#pragma once
// A trackball: a shaded disc that turns the current view by a left drag
// (Ctrl: roll about the screen normal), pans it by a right drag and moves
// it in or out by the wheel (Ctrl: finer). While a button is held the view
// is dragged and the sketch mode is asked for. A Roller without a view, or
// whose view has gone, sends nothing.

#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace morvel3d {

class View;

class Roller : public QWidget {
    Q_OBJECT

public:
    explicit Roller(QWidget* parent = nullptr);

    void setView(View* view);
    View* view() const;

signals:
    void sketchModeChanged(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<View> view_;
    QPoint lastPos_;
    bool leftDrag_ = false;
    bool rightDrag_ = false;
};

} // namespace morvel3d
