#pragma once
// Backslash escapes of text: each character of `which` that has one (\\,
// newline, carriage return, backspace, tab, double quote) becomes a
// backslash and its letter (\\, \n, \r, \b, \t, \"); every other character
// stays.

#include <QString>

namespace kelbro::native {

QString backslashEscaped(const QString& text, const QString& which);

} // namespace kelbro::native
