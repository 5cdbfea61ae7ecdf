#pragma once
// A tool button that reports the keyboard modifiers held when it was
// pressed with its click.

#include <QToolButton>

namespace morvel3d {

class ToolButton : public QToolButton {
    Q_OBJECT

public:
    explicit ToolButton(QWidget* parent = nullptr);

signals:
    void clicked(Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void onClicked();

private:
    Qt::KeyboardModifiers modifiers_;
};

} // namespace morvel3d
