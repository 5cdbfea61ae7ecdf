#pragma once
// Delimited text that the table imports read from the clipboard or, through
// the clipboard, from a file: one record per line, fields split at tabs,
// commas and semicolons (or also at blanks), empty fields dropped.

#include <QString>
#include <QStringList>

class QRegularExpression;
class QTextStream;
class QWidget;

// Tabs, commas and semicolons.
const QRegularExpression& tabCommaSemicolon();
// Runs of blanks or tabs, commas and semicolons.
const QRegularExpression& blankCommaSemicolon();

// The next line's fields (trimmed first), split at separators (tabs, commas
// and semicolons unless told); lineNumber counts the lines read.
QStringList readDelimitedFields(QTextStream& stream, int& lineNumber);
QStringList readDelimitedFields(QTextStream& stream, int& lineNumber, const QRegularExpression& separators);

// "Line %1: %2.\nExpecting %3 values, read %4 values. Do you want to
// continue?" for a line of the wrong field count.
QString malformedLineText(int lineNumber, const QStringList& fields, int expected);

// The text file the user picks for an import (start folder: settings group
// "HfGui", key "path", read only); empty when cancelled.
QString askDelimitedTextFile(QWidget* parent);

// The longest line a paste takes, its end included, in characters: the
// cap of the file imports' lines (a wrong pick, such as a binary file or a
// screen dump, is refused before its lines are split).
constexpr int maxDelimitedLineChars = 1 << 20;

// The clipboard's text for a paste, or empty after the warning "Line N of
// the clipboard is too long." when a line is longer than
// maxDelimitedLineChars.
QString clipboardTextToPaste(QWidget* parent);

// Puts the text of fileName on the clipboard in place of what was there;
// an unreadable file leaves the clipboard as it was. A file with a line
// longer than maxDelimitedLineChars is refused with the warning "Line N of
// file F is too long.", the clipboard unchanged: false, and only then.
bool copyFileToClipboard(const QString& fileName, QWidget* parent);
