/*
 * Works out its height from its text, so that a layout can fix it there, and scrolls sideways on
 * request.
 */
#include "PrintOutputHeader.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace morvel3d {

PrintOutputHeader::PrintOutputHeader(QWidget* parent) : QTextEdit(parent) {}

QSize PrintOutputHeader::sizeHint() const {
    int lines = 1;
    // A block's length counts its separator, so an empty line has 1 and adds nothing: "A", "", "B"
    // gives 1 + 2 = 3 lines.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        if (block.length() >= 2) ++lines;
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    return QSize(0, lines * QFontMetrics(end.charFormat().font()).lineSpacing());
}

QSize PrintOutputHeader::minimumSizeHint() const { return sizeHint(); }

void PrintOutputHeader::updateHorizontal(int x) { horizontalScrollBar()->setValue(x); }

} // namespace morvel3d
