#pragma once
// Numbered placeholders (%1, %2, ...) in messages, turned into {fmt} fields.

#include <QString>
#include <fmt/format.h>
#include <string>
#include <string_view>

template <> struct fmt::formatter<QString> : fmt::formatter<std::string_view> {
    template <typename Ctx> auto format(const QString& s, Ctx& ctx) const {
        const QByteArray utf8 = s.toUtf8();
        return fmt::formatter<std::string_view>::format(std::string_view(utf8.constData(), size_t(utf8.size())), ctx);
    }
};

// "%1 of %2" -> "{0} of {1}"; literal braces are doubled first so they stay
// text. "%L1" (locale form) maps to the same field. A '%' not followed by a
// digit stays as it is.
std::string convertPercentToBracket(std::string_view text);

template <typename... A> std::string formatPercent(std::string_view text, const A&... args) {
    return fmt::vformat(convertPercentToBracket(text), fmt::make_format_args(args...));
}

template <typename... A> QString qformatPercent(std::string_view text, const A&... args) {
    return QString::fromStdString(formatPercent(text, args...));
}

// Parse a whole text as a number (surrounding blanks allowed).
bool isDouble(const QString& text, double* value);
bool isInt(const QString& text, int* value);
