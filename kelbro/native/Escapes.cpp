#include "native/Escapes.h"

namespace kelbro::native {

namespace {

// The letter after the backslash for c, or 0 when c has no escape.
char escapeLetter(QChar c) {
    switch (c.unicode()) {
    case '\\':
        return '\\';
    case '\n':
        return 'n';
    case '\r':
        return 'r';
    case '\b':
        return 'b';
    case '\t':
        return 't';
    case '"':
        return '"';
    default:
        return 0;
    }
}

} // namespace

QString backslashEscaped(const QString& text, const QString& which) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char letter = escapeLetter(c);
        if (letter && which.contains(c)) {
            out += QLatin1Char('\\');
            out += QLatin1Char(letter);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace kelbro::native
