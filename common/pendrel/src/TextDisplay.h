#pragma once
// The information set's text: the lines about the element under the
// mouse, from the top, on the base colour. It asks for as many lines of
// height as the longest text it ever showed (at least 4) and never
// shrinks, so the panel does not jump as the mouse moves. Its context menu
// chooses the font (not stored).

#include <QStringList>
#include <QWidget>

namespace morvel3d {

class TextDisplay : public QWidget {
    Q_OBJECT

public:
    explicit TextDisplay(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    const QStringList& lines() const { return lines_; }
    int maxLines() const { return maxLines_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void selectFont();

private:
    QStringList lines_;
    int maxLines_ = 4;
};

} // namespace morvel3d
