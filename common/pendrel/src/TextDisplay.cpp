/*
 * Paints a list of text lines from the top down and reports a preferred height that follows the
 * font and the largest line count so far.
 */
#include "TextDisplay.h"

#include <QContextMenuEvent>
#include <QFontDialog>
#include <QMenu>
#include <QPainter>

namespace morvel3d {

TextDisplay::TextDisplay(QWidget* parent) : QWidget(parent) {}

void TextDisplay::setLines(const QStringList& lines) {
    // Starting from 4, a text of 6 lines raises the count to 6 and a later one of 2 leaves it
    // there, so the layout is only asked again on growth.
    if (lines.size() > maxLines_) {
        maxLines_ = lines.size();
        updateGeometry();
    }
    lines_ = lines;
    update();
}

QSize TextDisplay::sizeHint() const { return QSize(0, fontMetrics().lineSpacing() * maxLines_); }

void TextDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    p.setFont(font());
    int top = 0;
    for (const QString& line : lines_) {
        QRect used;
        p.drawText(QRect(0, top, width(), height() - top), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line,
                   &used);
        top = used.bottom() + 1; // the row below the line
    }
}

void TextDisplay::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("Select Font"), this, &TextDisplay::selectFont);
    menu.exec(event->globalPos());
}

void TextDisplay::selectFont() {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font(), this, QStringLiteral("Element Information Font"));
    if (!ok) return;
    setFont(chosen);
    updateGeometry();
    update();
}

} // namespace morvel3d
