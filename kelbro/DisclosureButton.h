#pragma once
// A check box that shows a triangle in place of its check mark: open while
// checked, closed while unchecked. The indicator square (0, 0) to
// (h - 1, h - 1), h the button's height, is filled with the palette's
// window brush and the picture drawn over it at s x s from the top-left
// corner, s = dpiScale(16) (16 at 96 dpi, 32 at 200 dpi), ignoring its
// aspect. The pictures are the GUI-module library's resources
// ":/brandol/Icons/triangleopen.png" and ":/brandol/Icons/triangleclosed.png",
// loaded once by the constructor; where they are not registered the square
// is still blanked and no triangle drawn.

#include <QCheckBox>
#include <QImage>
#include <QString>

class QPaintEvent;
class QWidget;

namespace kelbro {

class DisclosureButton : public QCheckBox {
    Q_OBJECT
public:
    explicit DisclosureButton(const QString& text, QWidget* parent = nullptr);
    ~DisclosureButton() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage open_;
    QImage closed_;
};

} // namespace kelbro
