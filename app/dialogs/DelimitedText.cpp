/*
 * Supplies the text imports with separators, line splitting, the file prompt and the clipboard
 * transfer. Both ways in, clipboard text and file, are measured against maxDelimitedLineChars line
 * by line, and one longer line refuses the whole text.
 */
#include "DelimitedText.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>

// Built on the first call and kept for the life of the program, so callers may hold the reference.
// Blanks do not separate: "Set A,1" gives "Set A" and "1".
const QRegularExpression& tabCommaSemicolon() {
    static const QRegularExpression separators(QStringLiteral("(\t)|(,)|(;)"));
    return separators;
}

const QRegularExpression& blankCommaSemicolon() {
    // A run of white space, tabs included, counts as one separator. "1  2, 3" gives 1, 2 and 3,
    // since the empty piece between the comma and the blank is skipped by the split.
    static const QRegularExpression separators(QStringLiteral("(\\s+)|(,)|(;)"));
    return separators;
}

QStringList readDelimitedFields(QTextStream& stream, int& lineNumber) {
    return readDelimitedFields(stream, lineNumber, tabCommaSemicolon());
}

QStringList readDelimitedFields(QTextStream& stream, int& lineNumber, const QRegularExpression& separators) {
    ++lineNumber;
    return stream.readLine().trimmed().split(separators, Qt::SkipEmptyParts);
}

// The fields are joined with commas whatever separated them in the text.
QString malformedLineText(int lineNumber, const QStringList& fields, int expected) {
    return QStringLiteral("Line %1: %2.\nExpecting %3 values, read %4 values. Do you want to continue?")
        .arg(lineNumber)
        .arg(fields.join(QLatin1Char(',')))
        .arg(expected)
        .arg(fields.size());
}

QString askDelimitedTextFile(QWidget* parent) {
    QString folder;
    {
        QSettings settings;
        settings.beginGroup(QStringLiteral("HfGui"));
        folder = settings.value(QStringLiteral("path")).toString();
        settings.endGroup();
    }
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open File"), folder,
                                        QStringLiteral("text files (*.csv *.dat *.txt);;All (*.*)"));
}

namespace {

void warnTooLong(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QStringLiteral("Error reading data"), text, QMessageBox::Ok);
}

} // namespace

// Returns the clipboard text, or an empty string after a warning; callers cannot tell that from an
// empty clipboard.
QString clipboardTextToPaste(QWidget* parent) {
    QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    int line = 1;
    for (int start = 0; start < text.size(); ++line) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        // The last line may lack a line break; its end is then the last character. For "ab\ncd"
        // the lengths are 3, the break included, and 2.
        if (end < 0) end = text.size() - 1;
        if (end - start + 1 > maxDelimitedLineChars) {
            warnTooLong(parent, QStringLiteral("Line %1 of the clipboard is too long.").arg(line));
            return QString();
        }
        start = end + 1;
    }
    return text;
}

bool copyFileToClipboard(const QString& fileName, QWidget* parent) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return true;
    QByteArray bytes;
    for (int line = 1; !file.atEnd(); ++line) {
        // readLine(n) gives at most n - 1 bytes: one more than the cap shows a longer line.
        const QByteArray next = file.readLine(qint64(maxDelimitedLineChars) + 2);
        // Counts bytes before decoding, line break included, so a character stored in several
        // bytes counts several times.
        if (next.size() > maxDelimitedLineChars) {
            warnTooLong(parent, QStringLiteral("Line %1 of file %2 is too long.").arg(line).arg(fileName));
            return false;
        }
        bytes += next;
    }
    QTextStream stream(&bytes);
    // Reached once all lines have passed, so a refused file leaves the clipboard unchanged.
    QApplication::clipboard()->setText(stream.readAll());
    return true;
}
