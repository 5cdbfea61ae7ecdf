#pragma once
// Helpers every export file shares: closing a file written through a text
// stream so that a failed write is a failure, and CSV quoting.

#include <QSaveFile>
#include <QString>
#include <QTextStream>

namespace morvellattice {

// Flushes out and commits file; false (error set to "Failed to write file
// <name>. Error <reason>") when the stream or the device failed, and then
// the previous file stays as it was.
inline bool commitExport(QTextStream& out, QSaveFile& file, QString& error) {
    out.flush();
    const bool streamed = out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
    if (!streamed) file.cancelWriting();
    if (file.commit() && streamed) return true;
    error =
        QStringLiteral("Failed to write file %1. Error %2")
            .arg(file.fileName(), file.errorString().isEmpty() ? QStringLiteral("write failed") : file.errorString());
    return false;
}

// text in double quotes, inner double quotes doubled (RFC 4180).
inline QString csvQuoted(const QString& text) {
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// text as one CSV field: as it stands, or quoted when it holds a separator,
// a double quote or a line break.
inline QString csvField(const QString& text) {
    for (const QChar c : text)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return csvQuoted(text);
    return text;
}

// A layer label as a CSV field: quoted, or with its double quotes dropped
// and quoted only when it holds a separator or a line break.
inline QString layerText(const QString& name, bool quoted) {
    if (quoted) return csvQuoted(name);
    QString bare = name;
    bare.remove(QLatin1Char('"'));
    return csvField(bare);
}

} // namespace morvellattice
