#pragma once
// Colours a data file line by line. Command lines: the command word, then
// keywords and values, possibly continued ("&" or "...") on the next line.
// Between a "def" line and the next line whose first word is "end" the
// lines are scripting code, in which a "command" line opens a section of
// command lines again, closed by "endcommand" or "end_command". A "title"
// or "heading" command without text takes the next line as its text.
//
// Each line gets a class map (one letter per character), painted with the
// settings' token-class formats; numbers, "@" symbols and intrinsic names
// are marked on top, and the part of a line after its validation error
// column is painted in the error background. The block state carries the
// context (bits 0-3) and the line number (bits 4 and up) to the next line.

#include "CommonHighlightInfo.h"

#include <QList>
#include <QPointer>
#include <QSyntaxHighlighter>

class QTextDocument;

namespace morvel3d {

class HighlightInfo;

class Highlighter : public QSyntaxHighlighter, public CommonHighlightInfo {
    Q_OBJECT

public:
    // Re-highlights the document whenever the settings change.
    Highlighter(HighlightInfo* info, QTextDocument* document);
    ~Highlighter() override;

    // Element N-1: the 1-based column where line N's error begins; 0 or
    // less for none. Set by the editor page, which then re-highlights.
    QList<int> errorColumns;

protected:
    void highlightBlock(const QString& text) override;

private:
    void setClassFormat(int start, int count, int format);

    QPointer<HighlightInfo> info_;
};

} // namespace morvel3d
