#pragma once
// A label whose release inside it clicks its buddy button.

#include <QLabel>

namespace morvel3d {

class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace morvel3d
