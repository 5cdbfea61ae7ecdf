/*
 * Lays the buttons out at the right end of a row that starts with a stretch, and paints the title
 * by hand over the filled background, so the text takes no place in the layout.
 */
#include "RangeDialogHeader.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace morvel3d {

RangeDialogHeader::RangeDialogHeader(const QString& title, QAction* first, QAction* second, QWidget* parent)
    : QWidget(parent), title_(title) {
    setBackgroundRole(QPalette::Highlight);
    setAutoFillBackground(true);
    QFont bold = font();
    bold.setWeight(75);
    setFont(bold);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    // Either action may be null and then gets no button.
    for (QAction* action : {first, second}) {
        if (!action) continue;
        auto* b = new QToolButton(this);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(QSize(16, 8));
        b->setAutoRaise(true);
        b->setDefaultAction(action);
        row->addWidget(b);
    }
}

// Width 0 asks for no room of its own; the height follows the bold font set in the constructor,
// not the buttons.
QSize RangeDialogHeader::sizeHint() const {
    const QFontMetrics fm(font());
    return QSize(0, fm.lineSpacing() + fm.leading());
}

void RangeDialogHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::HighlightedText));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace morvel3d
