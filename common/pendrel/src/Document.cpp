/*
 * Keeps console output as a queue of owned lines and writes into it like a terminal. write places
 * characters one by one and calls breakLine, carriageReturn or backspace to move between lines;
 * appendLine adds lines and enforces the scroll-back limit. A logical line is a piece with
 * continuation 0 followed by pieces with higher numbers. writeLine_ is the index of the piece
 * being written, while writeColumn_ counts from the start of the logical line, so code that moves
 * one has to keep the other in step.
 */
#include "Document.h"

#include <QFontMetrics>

#include <algorithm>
#include <stdexcept>

namespace morvel3d {

Document::Document() { appendLine(0); }

Document::~Document() { deleteLines(); }

DocumentLine* Document::lineAtIndex(int index) const {
    if (index < 0 || index >= int(size())) throw std::out_of_range("console document: line index out of range");
    return (*this)[std::size_t(index)];
}

DocumentLine* Document::appendLine(int continuation) {
    // The pieces of the logical line being written are never dropped: a
    // drop that would take one waits until that line has ended.
    int start = writeLine_;
    // Walks back to the first piece of the logical line. The upper bound matters after
    // deleteLines, which empties the queue but leaves writeLine_ as it was.
    while (start > 0 && start < int(size()) && lineAtIndex(start)->continuation > 0)
        --start;
    int drops = int(size()) >= limit_ ? 1 : 0;
    if (continuation == 0) drops += deferredDrops_, deferredDrops_ = 0;
    while (drops > 0 && !empty()) {
        // With a limit of 3 and three pieces of one line in the queue, two further pieces defer
        // two drops and the queue grows to 5. The next appendLine(0) drops 1 + 2 lines and adds
        // one, which brings it back to 3.
        if (continuation > 0 && start <= 0) {
            deferredDrops_ += drops;
            break;
        }
        delete front();
        pop_front();
        // Removing the front shifts the indices down by one.
        --start;
        --drops;
    }
    auto* line = new DocumentLine(continuation);
    push_back(line);
    writeLine_ = int(size()) - 1;
    return line;
}

// Leaves no line to write to: currentLine throws until appendLine has run, which is why clear
// calls it straight away.
void Document::deleteLines() {
    for (DocumentLine* line : *this)
        delete line;
    std::deque<DocumentLine*>().swap(*this);
    deferredDrops_ = 0;
}

void Document::clear() {
    deleteLines();
    appendLine(0);
    writeColumn_ = 0;
}

DocumentLine* Document::currentLine() { return lineAtIndex(writeLine_); }

// The column within the current piece. With pieces of 80 characters and writeColumn_ at 170, the
// third piece gives 170 - 80 - 80 = 10.
int Document::writePosition() const {
    int position = writeColumn_;
    for (int i = writeLine_; i > 0 && lineAtIndex(i)->continuation > 0; --i)
        position -= lineAtIndex(i - 1)->text.size();
    return position;
}

void Document::write(const QString& text, int kind, int width) {
    longest_ = std::max(longest_, int(text.size()));
    DocumentLine* line = currentLine();
    // A line has one kind, so visible text of another kind ends it first. A blank line is simply
    // continued.
    if (!line->text.trimmed().isEmpty() && line->kind != kind) {
        appendLine(0);
        writeColumn_ = 0;
        line = currentLine();
    }
    int counter = line->continuation;
    int p = writePosition();
    for (QChar c : text) {
        // Tested before the character is stored: at wrap column 80, positions 0 to 79 fill a piece
        // and the next character starts another.
        const bool wrap = (wrapMode_ == 3 && p >= wrapColumn_) || (wrapMode_ == 1 && p >= width);
        if (wrap) {
            line = breakLine(kind, counter);
            // The piece may be an old one reached again after a carriage return. Mode 1 empties
            // it; mode 3 keeps its text and overwrites it character by character.
            if (wrapMode_ == 1) line->text.clear();
            p = 0;
        }
        if (c == QChar(8)) {
            line = backspace(p);
        } else if (c == QLatin1Char('\r')) {
            line = carriageReturn();
            p = 0;
            writeColumn_ = 0;
        } else if (c == QLatin1Char('\n')) {
            counter = 0;
            line->kind = kind;
            line = breakLine(kind);
            p = 0;
            writeColumn_ = 0;
            scrollPending_ = true;
        } else {
            if (p < line->text.size())
                line->text[p] = c;
            else
                line->text += QString(p - line->text.size(), QLatin1Char(' ')) + c;
            ++p;
            ++writeColumn_;
        }
    }
    repaintPending_ = true;
}

DocumentLine* Document::breakLine(int kind) {
    currentLine()->kind = kind;
    return appendLine(0);
}

// Moves on to the following piece if the logical line already has one, and otherwise appends a
// piece with the next number.
DocumentLine* Document::breakLine(int kind, int& continuation) {
    currentLine()->kind = kind;
    if (DocumentLine* next = nextPiece()) return next;
    return appendLine(++continuation);
}

DocumentLine* Document::nextPiece() {
    const int next = writeLine_ + 1;
    // A line that is not a later piece of the same logical line has a continuation of 0, so the
    // comparison stops at the logical line's end.
    if (next >= int(size()) || lineAtIndex(next)->continuation <= currentLine()->continuation) return nullptr;
    writeLine_ = next;
    return lineAtIndex(next);
}

// Later pieces stay in the queue for nextPiece to use again. The caller resets the column.
DocumentLine* Document::carriageReturn() {
    while (writeLine_ > 0 && currentLine()->continuation != 0)
        --writeLine_;
    return currentLine();
}

DocumentLine* Document::backspace(int& position) {
    if (position > 0) {
        --position;
        --writeColumn_;
        return currentLine();
    }
    if (currentLine()->continuation == 0) {
        writeColumn_ = 0;
        return currentLine();
    }
    // At the start of a continuation piece, the step goes to the last character of the nearest
    // earlier piece that has text. From column 80 with a full first piece of 80, position and
    // column both become 79.
    do {
        --writeLine_;
    } while (writeLine_ > 0 && currentLine()->text.isEmpty() && currentLine()->continuation > 0);
    if (writeColumn_ != 0) {
        --writeColumn_;
        position = std::max(0, int(currentLine()->text.size()) - 1);
    } else {
        position = 0;
    }
    return currentLine();
}

QTextCharFormat& Document::format(int kind) { return formats_[kind >= 1 && kind <= 3 ? kind : 0]; }

const QTextCharFormat& Document::format(int kind) const { return formats_[kind >= 1 && kind <= 3 ? kind : 0]; }

void Document::setBackground(const QColor& colour) {
    for (QTextCharFormat& f : formats_)
        f.setBackground(QBrush(colour));
    highlight_ = QBrush(QColor(240, 240, 240));
}

void Document::reflow(int width) {
    // After a join the index stays, because the next line has moved into its place.
    for (std::size_t i = 1; i < size();) {
        DocumentLine* line = (*this)[i];
        if (line->continuation > 0) {
            (*this)[i - 1]->text += line->text;
            delete line;
            erase(begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    deferredDrops_ = 0;
    if (wrapMode_ != 0 && !empty() && limit_ > 0) {
        int produced = 0;
        bool stopped = false;
        for (std::size_t i = 0; i < size() && !stopped; ++i) {
            // Splitting ends once limit_ lines have been counted. Lines after that stay joined;
            // none is dropped here.
            if (++produced >= limit_) break;
            DocumentLine* line = (*this)[i];
            while (!stopped) {
                int keep = 0;
                const int length = line->text.size();
                if (wrapMode_ == 3) {
                    // With wrap column 80, a line of 170 becomes pieces of 80, 80 and 10.
                    if (length > wrapColumn_) keep = wrapColumn_;
                } else {
                    const QFontMetrics metrics(format(line->kind).font());
                    int advance = 0;
                    // Finds how many characters reach the width less 3 pixels. At 10 pixels each
                    // and a width of 103, ten are kept. Starting at 1 and stopping below length
                    // leaves at least one character on both sides, so the splitting comes to an
                    // end.
                    for (int m = 1; m < length; ++m) {
                        advance += metrics.horizontalAdvance(line->text[m - 1]);
                        if (advance >= width - 3) {
                            keep = m;
                            break;
                        }
                    }
                }
                if (keep <= 0) break;
                auto* rest = new DocumentLine(line->continuation + 1);
                rest->text = line->text.mid(keep);
                rest->kind = line->kind;
                line->text.truncate(keep);
                // Steps the outer index onto the new piece, so the outer loop does not visit it
                // again.
                ++i;
                insert(begin() + std::ptrdiff_t(i), rest);
                line = rest;
                if (++produced >= limit_) stopped = true;
            }
        }
    }
    // the write line: the piece of the last logical line that holds the
    // write column
    int start = int(size()) - 1;
    while (start > 0 && lineAtIndex(start)->continuation > 0)
        --start;
    int sum = 0;
    writeLine_ = int(size()) - 1;
    for (int i = start; i < int(size()); ++i) {
        sum += lineAtIndex(i)->text.size();
        // With pieces of 80, 80 and 10, column 100 lies in the second piece. Column 80 still
        // belongs to the first, and the next character written wraps. A column past the text keeps
        // the last piece.
        if (sum >= writeColumn_) {
            writeLine_ = i;
            break;
        }
    }
}

void Document::resetSelection(bool selecting) {
    selecting_ = selecting;
    lineMap_.clear();
    anchor_ = -1;
    end_ = -1;
}

// emplace keeps the line first recorded for a y.
void Document::mapLine(int y, int line) { lineMap_.emplace(y, line); }

int Document::lineAt(int y) const {
    if (lineMap_.empty()) return -1;
    auto it = lineMap_.lower_bound(y);
    if (it == lineMap_.end()) return std::prev(it)->second;
    return it->second;
}

void Document::beginSelection(const QPoint& point) {
    anchor_ = lineAt(point.y());
    end_ = anchor_;
}

// True just when the end moved to another line, so a caller can tell whether the selection
// changed.
bool Document::extendSelection(int y) {
    const int line = lineAt(y);
    if (line == -1 || line == end_) return false;
    end_ = line;
    return true;
}

bool Document::isInSelection(int y) const {
    // Needed because an empty map makes lineAt return -1, which would match the -1 of an absent
    // selection.
    if (!hasSelection()) return false;
    const int line = lineAt(y);
    return line >= std::min(anchor_, end_) && line <= std::max(anchor_, end_);
}

bool Document::isSelected(int line) const { return line >= std::min(anchor_, end_) && line <= std::max(anchor_, end_); }

// In an empty document both ends are 0, and selectedText then finds no line to add.
void Document::selectAll() {
    anchor_ = 0;
    end_ = empty() ? 0 : int(size()) - 1;
}

void Document::selectedText(QString& text) const {
    if (!hasSelection()) return;
    // a selection left over from before a clear may reach past the lines
    const int last = std::min(std::max(anchor_, end_), int(size()) - 1);
    for (int i = std::max(0, std::min(anchor_, end_)); i <= last; ++i)
        text += lineAtIndex(i)->text + QLatin1Char('\n');
}

bool Document::takeRepaintPending() {
    const bool pending = repaintPending_;
    repaintPending_ = false;
    return pending;
}

// write sets the flag at a line feed, so several writes between two calls are reported as one.
bool Document::takeScrollPending() {
    const bool pending = scrollPending_;
    scrollPending_ = false;
    return pending;
}

} // namespace morvel3d
