#pragma once
// The console's output as physical lines, written terminal-style: characters
// overwrite at the write position, a line feed starts a new line, a carriage
// return goes back to the start of the logical line, a backspace steps back
// one character without erasing. Each line is drawn in the format of one of
// four output kinds (0 normal, 1 notice, 2 warning, 3 error). Long lines are
// split into continuation pieces (wrap mode 0 none, 1 at the window width, 3
// at the wrap column); the oldest line is dropped when a new one would pass
// the scroll-back limit, and the line being written is never dropped. Whole
// lines are selected through the visible-line map the widget fills (baseline
// y to line index). The document draws nothing.
//
// Every index an operation uses lies inside the queue; an index outside it
// throws std::out_of_range.

#include "DocumentLine.h"

#include <QBrush>
#include <QPoint>
#include <QTextCharFormat>

#include <deque>
#include <map>

namespace morvel3d {

class Document : public std::deque<DocumentLine*> {
public:
    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    virtual ~Document();

    DocumentLine* appendLine(int continuation);
    void deleteLines();
    void clear();
    DocumentLine* currentLine();
    // width: characters that fit in the window (wrap mode 1).
    void write(const QString& text, int kind, int width);
    DocumentLine* breakLine(int kind);
    DocumentLine* breakLine(int kind, int& continuation);
    DocumentLine* nextPiece();
    DocumentLine* carriageReturn();
    DocumentLine* backspace(int& position);
    // Kinds 1 to 3 give their own format, any other value the normal one.
    QTextCharFormat& format(int kind);
    const QTextCharFormat& format(int kind) const;
    void setBackground(const QColor& colour);
    // Joins the pieces of every logical line and splits them again at the
    // current wrap mode; width in pixels for wrap mode 1.
    void reflow(int width);

    void resetSelection(bool selecting);
    void clearLineMap() { lineMap_.clear(); }
    void mapLine(int y, int line);
    // The line whose baseline is the first at or below y, else the lowest
    // one on screen; -1 with an empty map.
    int lineAt(int y) const;
    void beginSelection(const QPoint& point);
    bool extendSelection(int y);
    bool isInSelection(int y) const;
    bool hasSelection() const { return anchor_ != -1; }
    bool isSelected(int line) const;
    void selectAll();
    // Appends the selected lines, each followed by a line feed.
    void selectedText(QString& text) const;

    int wrapMode() const { return wrapMode_; }
    void setWrapMode(int mode) { wrapMode_ = mode; }
    int wrapColumn() const { return wrapColumn_; }
    void setWrapColumn(int column) { wrapColumn_ = column; }
    int scrollBackLimit() const { return limit_; }
    void setScrollBackLimit(int rows) { limit_ = rows; }
    int writeLine() const { return writeLine_; }
    int writeColumn() const { return writeColumn_; }
    int selectionAnchor() const { return anchor_; }
    int selectionEnd() const { return end_; }
    bool selecting() const { return selecting_; }
    const QBrush& highlight() const { return highlight_; }
    int longestText() const { return longest_; }
    // Read and cleared by the widget.
    bool takeRepaintPending();
    bool repaintPending() const { return repaintPending_; }
    bool takeScrollPending();
    bool scrollPending() const { return scrollPending_; }

private:
    DocumentLine* lineAtIndex(int index) const;
    int writePosition() const;

    QTextCharFormat formats_[4];
    int wrapMode_ = 1;
    int wrapColumn_ = 80;
    std::map<int, int> lineMap_;
    QBrush highlight_;
    int anchor_ = -1;
    int end_ = -1;
    bool selecting_ = false;
    int limit_ = 0;
    int writeLine_ = 0;
    int writeColumn_ = 0;
    bool repaintPending_ = true;
    bool scrollPending_ = false;
    int longest_ = 0;
    // drops held back while the line being written filled the limit
    int deferredDrops_ = 0;
};

} // namespace morvel3d
