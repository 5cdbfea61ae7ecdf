#pragma once
// Line reading of the text imports: one line at a time from an open device,
// trimmed and cut into fields, with the line counted.

#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

class QIODevice;

namespace imports {

// Run of white space, a comma or a semicolon (block models, FracMan files).
const QRegularExpression& blankCommaSemicolon();

// The longest line a text import reads, its end included.
constexpr qint64 maxLineBytes = qint64(1) << 20;

// Thrown by readFields for a line longer than maxLineBytes (a wrong pick,
// such as a binary file); line is its number when counted, else 0.
struct LineTooLong : std::runtime_error {
    explicit LineTooLong(int line) : std::runtime_error("line too long"), line(line) {}
    int line;
};

// "Line N of file F is too long." for error.
QString tooLongMessage(const LineTooLong& error, const QString& fileName);

// Reads the next line of device (its end consumed; nothing left gives an
// empty line), trims it, splits it at separator with empty pieces dropped,
// and adds 1 to *count when count is given. Throws LineTooLong for a line
// longer than maxLineBytes.
QStringList readFields(QIODevice& device, const QRegularExpression& separator, int* count = nullptr);

// The decimal integer of text, 0 when it is none.
int toInt(const QString& text);
// The C-locale number of text, 0 when it is none.
double toDouble(const QString& text);

} // namespace imports
