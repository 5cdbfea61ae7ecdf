#pragma once
// A button that shows a colour and lets the user pick another one; a buddy
// label, when given, shows the colour's name.

#include <QColor>
#include <QPointer>
#include <QToolButton>

class QLabel;

namespace morvel {
class IParse;
}

namespace morvel3d {

class ColorButton : public QToolButton {
    Q_OBJECT

public:
    ColorButton(const QColor& color, QWidget* parent = nullptr);
    const QColor& color() const { return color_; }
    void setBuddy(QLabel* label);

public slots:
    // Shows the colour; emits colorChanged when it differs.
    void setColor(const QColor& color);

signals:
    void colorChanged(const QColor& color);

private slots:
    void pick();

private:
    void showColor();

    QColor color_;
    QPointer<QLabel> buddy_;
};

} // namespace morvel3d

namespace colorutil {
// "#rrggbb", or a colour name Qt knows ("red").
QColor toColor(const QString& text);
// The next command word as a colour (toColor); ParseError 1 at the end of
// the words, 3 for a word that names no colour.
QColor requireColor(morvel::IParse& parse);
// The colour's SVG name when it has one, else "#rrggbb".
QString getName(const QColor& color);
} // namespace colorutil
