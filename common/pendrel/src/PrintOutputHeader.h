#pragma once
// The fixed header above a listing: read-only, without scroll bars, exactly
// as high as its non-empty lines plus one.

#include <QTextEdit>

namespace morvel3d {

class PrintOutputHeader : public QTextEdit {
    Q_OBJECT

public:
    explicit PrintOutputHeader(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Follows the body's horizontal slider.
    void updateHorizontal(int x);
};

} // namespace morvel3d
