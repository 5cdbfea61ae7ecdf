#pragma once
// File and text functions around file dialogs and files.

#include <QString>
#include <QStringList>

class QWidget;

namespace kelbro {

// The file name, completed with the first extension of a file-dialog filter
// when no such file exists and its last component has no dot: the text
// inside the first parentheses (the whole filter without them), its first
// word split at blanks, then at commas, after its first dot. A pattern
// left with "*" or "?" adds nothing. result with "Text files (*.txt *.csv)"
// gives result.txt, with "All files (*)" result, with "(*.tar.gz)"
// result.tar.gz; an empty filter gives "result.".
QString addExtension(const QString& fileName, const QString& filter);

// Moves the file to the trash (plenth/System.h). When that fails, a warning
// box over the parent, titled "Morvel System", gives the reason and asks
// whether to delete the file outright (OK) or leave it (Abort, the
// default). Throws Exception("Failed to delete file %1.") when the chosen
// deletion fails. GUI thread.
void recycleFile(const QString& fileName, QWidget* parent);

// The question recycleFile asks for a trash result other than success: the
// reason for 2 ("File is too large to recycle (%1)."), 3 ("File has a name
// that is too long to recycle (%1).") and 4 ("Error attempting to recycle
// file %1."), none for other values, then "\n\nDo you want to fully delete
// the file (no recovery possible) or abort?".
QString recycleQuestion(int result, const QString& fileName);

// The file's lines, without their line feeds and then their carriage
// returns, each read as UTF-8 up to a NUL byte; a file that ends with a line
// feed gives no empty last entry. An empty list for a file that cannot be
// opened.
QStringList getFileContents(const QString& fileName);

// Writes each line and a line feed, UTF-8 without a byte-order mark,
// replacing the file once all is written. A file that cannot be opened is
// reported by a "System Error" box ("Unable to open file %1."), one whose
// writing fails by "Unable to write file %1." with the old contents kept.
// GUI thread.
void dumpToFile(const QStringList& lines, const QString& fileName);

// The text in double quotes with \\, \n, \r, \b, \t and \" escapes.
QString getDelimitedString(const QString& text);

// The text in double quotes with each backslash doubled; double quotes
// inside are kept as they are.
QString encodeInQuotes(const QString& text);

} // namespace kelbro
