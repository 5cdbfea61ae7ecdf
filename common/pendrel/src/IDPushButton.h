#pragma once
// A push button that reports a fixed number with its click.

#include <QPushButton>

namespace morvel3d {

class IDPushButton : public QPushButton {
    Q_OBJECT

public:
    IDPushButton(const QString& text, int id, QWidget* parent);
    int id() const { return id_; }

signals:
    void clicked(int id);

public slots:
    void onClick();

private:
    int id_;
};

} // namespace morvel3d
