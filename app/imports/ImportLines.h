#pragma once
// Line reading of the text imports: one line at a time from an open device,
// trimmed and cut into fields, with the line counted.

#include <QRegularExpression>
#include <QStringList>

class QIODevice;

namespace imports {

// Run of white space, a comma or a semicolon (block models, FracMan files).
const QRegularExpression& blankCommaSemicolon();

// Reads the next line of device (its end consumed; nothing left gives an
// empty line), trims it, splits it at separator with empty pieces dropped,
// and adds 1 to *count when count is given.
QStringList readFields(QIODevice& device, const QRegularExpression& separator, int* count = nullptr);

// The decimal integer of text, 0 when it is none.
int toInt(const QString& text);
// The C-locale number of text, 0 when it is none.
double toDouble(const QString& text);

} // namespace imports
