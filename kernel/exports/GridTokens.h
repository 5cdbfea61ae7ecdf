#pragma once
// Line reading shared by the kernel's grid-file readers (export grids,
// depletion grids and pressure files).

#include <QDataStream>
#include <QStringList>

namespace morvellattice {
namespace gridfile {

// The next text line of the stream's device without its terminator ("\n",
// "\r\n" or a lone "\r" before "\n"); maxLength 0 reads without limit.
// Empty at the end of the device.
QString readLine(QDataStream& stream, qint64 maxLength = 0);

// Clears tokens; unless the stream is at its end reads one line, trims it,
// splits it on blanks and commas (commasOnly) or on blanks, commas and
// semicolons, dropping empty parts, and counts the line in lines.
void readGridTokens(QStringList& tokens, QDataStream& stream, unsigned& lines, bool commasOnly);

// A block header: 12 tokens, the second "GRID" and the third "BLOCK:".
inline bool isBlockHeader(const QStringList& tokens) {
    return tokens.size() == 12 && tokens[1] == QLatin1String("GRID") && tokens[2] == QLatin1String("BLOCK:");
}

// Base-10 integer or double of a token; 0 when it is none.
inline int toInt(const QString& token) { return token.toInt(nullptr, 10); }
inline double toDouble(const QString& token) { return token.toDouble(); }

} // namespace gridfile
} // namespace morvellattice
