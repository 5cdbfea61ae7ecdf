/*
 * Rewrites numbered percent placeholders as fmt fields and parses trimmed text into numbers.
 * Placeholders count from one and fmt fields from zero, so numbers drop by one on the way.
 */
#include "gorsk/Format.h"

#include <cctype>

// Scans once, left to right: "%12 {a}" becomes "{11} {{a}}", since the digits after the percent
// sign are read as one number. "%0" has no field to map to and stays text.
std::string convertPercentToBracket(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '}') {
            out += c;
            out += c;
            continue;
        }
        if (c == '%') {
            size_t j = i + 1;
            if (j < text.size() && text[j] == 'L') ++j;
            if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
                size_t k = j;
                int n = 0;
                while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) {
                    n = n * 10 + (text[k] - '0');
                    ++k;
                }
                if (n >= 1) {
                    out += '{';
                    out += std::to_string(n - 1);
                    out += '}';
                    i = k - 1;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

// On failure value keeps its old content; it may be null when just the check is wanted.
bool isDouble(const QString& text, double* value) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok && value) *value = v;
    return ok;
}

bool isInt(const QString& text, int* value) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok && value) *value = v;
    return ok;
}
