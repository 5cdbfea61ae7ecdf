/*
 * Supports file dialogs and plain text files: it completes a typed name, removes a file with a
 * fallback to real deletion, reads and writes line lists, and quotes text. The functions share no
 * state. Failures are reported in different ways: reading gives an empty list, writing shows a
 * box, and a deletion the user asked for throws, so callers must handle each in its own way.
 */
#include "FileFunctions.h"

#include "native/Escapes.h"

#include "gorsk/Exception.h"
#include "gorsk/Format.h"
#include "plenth/System.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QTextStream>

namespace kelbro {

QString addExtension(const QString& fileName, const QString& filter) {
    // A file that exists under exactly this name wins over the filter, so picking an existing file
    // without an extension does not turn it into another name.
    if (QFileInfo::exists(fileName)) return fileName;
    if (QFileInfo(fileName).fileName().contains(QLatin1Char('.'))) return fileName;
    QString pattern = filter;
    // Traced with "Text files (*.txt *.csv)": the text after "(" is "*.txt *.csv)", cutting at ")"
    // leaves "*.txt *.csv", the first word is "*.txt", and after its dot "txt" remains.
    const int open = pattern.indexOf(QLatin1Char('('));
    if (open >= 0) {
        pattern = pattern.mid(open + 1);
        const int close = pattern.indexOf(QLatin1Char(')'));
        if (close >= 0) pattern = pattern.left(close);
    }
    // value(0) yields an empty string when the split leaves no parts, so an empty filter or empty
    // parentheses cannot index past the end of the list.
    pattern = pattern.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    pattern = pattern.split(QLatin1Char(','), Qt::SkipEmptyParts).value(0);
    const int dot = pattern.indexOf(QLatin1Char('.'));
    if (dot >= 0) pattern = pattern.mid(dot + 1);
    if (pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'))) return fileName;
    return fileName + QLatin1Char('.') + pattern;
}

QString recycleQuestion(int result, const QString& fileName) {
    const char* reason = "";
    switch (result) {
    case morvel::system::TooLarge:
        reason = "File is too large to recycle (%1).";
        break;
    case morvel::system::NameTooLong:
        reason = "File has a name that is too long to recycle (%1).";
        break;
    case morvel::system::RecycleFailed:
        reason = "Error attempting to recycle file %1.";
        break;
    default:
        break;
    }
    return qformatPercent(reason, fileName) +
           QStringLiteral("\n\nDo you want to fully delete the file (no recovery possible) or abort?");
}

void recycleFile(const QString& fileName, QWidget* parent) {
    const int result = morvel::system::recycleFile(fileName);
    if (result == morvel::system::Recycled) return;
    const QMessageBox::StandardButton answer =
        QMessageBox::warning(parent, QStringLiteral("Morvel System"), recycleQuestion(result, fileName),
                             QMessageBox::Ok | QMessageBox::Abort, QMessageBox::Abort);
    if (answer == QMessageBox::Abort) return;
    if (!QFile::remove(fileName)) throw Exception("Failed to delete file %1.", fileName);
}

QStringList getFileContents(const QString& fileName) {
    QStringList lines;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return lines;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // An empty result before the end of the file means the read failed, since even a blank
        // line holds its line feed. Without this exit the loop could spin forever.
        if (line.isEmpty()) break;
        // The line feed must go first, because it hides the carriage return before it: "abc\r\n"
        // becomes "abc\r", then "abc". A line of just "\n" becomes an empty entry, so blank lines
        // keep their place.
        while (line.endsWith('\n'))
            line.chop(1);
        while (line.endsWith('\r'))
            line.chop(1);
        const int nul = line.indexOf('\0');
        if (nul >= 0) line.truncate(nul);
        lines.append(QString::fromUtf8(line));
    }
    return lines;
}

void dumpToFile(const QStringList& lines, const QString& fileName) {
    // Written beside the file and put in its place at the end, so a write
    // that fails half-way leaves the old contents.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        QMessageBox::warning(nullptr, QStringLiteral("System Error"),
                             qformatPercent("Unable to open file %1.", fileName), QMessageBox::Ok);
        return;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out.setAutoDetectUnicode(false);
    out.setGenerateByteOrderMark(false);
    for (const QString& line : lines)
        out << line << '\n';
    // The stream buffers text of its own. It has to reach the file before the status is checked
    // and the file committed.
    out.flush();
    // A bad stream status skips commit(), and the QSaveFile then discards its temporary file when
    // it is destroyed, so the old file stays.
    if (out.status() != QTextStream::Ok || !file.commit())
        QMessageBox::warning(nullptr, QStringLiteral("System Error"),
                             qformatPercent("Unable to write file %1.", fileName), QMessageBox::Ok);
}

QString getDelimitedString(const QString& text) {
    return QLatin1Char('"') + native::backslashEscaped(text, QStringLiteral("\\\n\r\b\t\"")) + QLatin1Char('"');
}

QString encodeInQuotes(const QString& text) {
    QString inner = text;
    inner.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace kelbro
