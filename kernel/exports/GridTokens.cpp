/*
 * Takes text lines straight from the device beneath a QDataStream, bypassing the stream's binary
 * decoding, and cuts them into tokens with one of two shared separator patterns.
 */
#include "exports/GridTokens.h"

#include <QIODevice>
#include <QRegExp>

namespace morvellattice {
namespace gridfile {

namespace {

const QRegExp& blanksAndCommas() {
    static const QRegExp expression(QStringLiteral("(\\s+)|(,)"));
    return expression;
}

const QRegExp& blanksCommasAndSemicolons() {
    static const QRegExp expression(QStringLiteral("(\\s+)|(,)|(;)"));
    return expression;
}

} // namespace

QString readLine(QDataStream& stream, qint64 maxLength) {
    QIODevice* device = stream.device();
    if (!device || device->atEnd()) return QString();
    QByteArray line = device->readLine(maxLength);
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    return QString::fromUtf8(line);
}

void readGridTokens(QStringList& tokens, QDataStream& stream, unsigned& lines, bool commasOnly) {
    tokens.clear();
    if (stream.atEnd()) return;
    const QString line = readLine(stream, 0).trimmed();
    tokens = line.split(commasOnly ? blanksAndCommas() : blanksCommasAndSemicolons(), Qt::SkipEmptyParts);
    // A blank line is counted too, though it yields no tokens, so an empty list alone does not
    // mean the end was reached.
    ++lines;
}

} // namespace gridfile
} // namespace morvellattice
