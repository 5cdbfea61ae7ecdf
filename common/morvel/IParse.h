#pragma once
// A command line as the kernel parsed it, handed to the GUI for GUI and
// PLOT commands, with the reading position of the objects that take their
// keywords from it in turn (a plot item, then its attributes). Reading
// operations that find nothing they know leave the position where it was;
// those that require a value raise ParseError when it is missing or wrong.

#include "gorsk/Exception.h"

#include <QStringList>

namespace morvel {

// A word the command cannot take. code 1: a missing word, 2: a keyword
// list that took nothing, 3: a value out of range or of the wrong kind.
class ParseError : public Exception {
public:
    ParseError(int code, const QString& message) : Exception(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

class IParse {
public:
    virtual ~IParse() = default;
    // The words of the command, the command word first.
    virtual QStringList words() const = 0;

    // Index into words() of the next word to read.
    int position() const { return position_; }
    void setPosition(int position) { position_ = position; }
    bool atEnd() const;
    // The next word, or an empty text at the end.
    QString peek() const;
    // Takes the next word; ParseError 1 at the end.
    QString next();

    // Matches the next word against a comma-separated keyword list (blanks
    // around entries ignored, case ignored): a word equal to an entry, or
    // else the first entry it abbreviates. A caret in an entry marks its
    // shortest form ("fr^ont" takes "fr", "fro", "front"); an entry without
    // one takes at least three letters (or the whole entry). Takes the word
    // and returns the entry's 1-based index; 0 when nothing matches.
    int matchKeyword(const QString& list);
    // matchKeyword that raises ParseError 3 when nothing matches.
    int requireKeyword(const QString& list);
    // Takes a following "on" or "off" into value; false (nothing taken)
    // when the next word is neither.
    bool readOnOff(bool* value);
    bool requireOnOff();
    // A decimal integer in [minimum, maximum], else ParseError 3.
    int requireInt(int minimum, int maximum);
    // A finite number in [minimum, maximum], else ParseError 3.
    double requireDouble(double minimum, double maximum);
    // Any word (quotes already removed by the kernel's parser).
    QString requireString() { return next(); }
    // Raises ParseError with code about the word last read.
    [[noreturn]] void error(int code) const;

private:
    int position_ = 0;
};

} // namespace morvel
