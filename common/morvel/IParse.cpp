/*
 * Reads a command's words from left to right through the one shared position_: the matching calls
 * test the next word and step past it only when they take it, while the requiring calls end in
 * error() when the word is missing or wrong. For a rejected word error() quotes the one just
 * before position_, so that word must be stepped over before error() is called.
 */
#include "morvel/IParse.h"

#include <cmath>
#include <vector>

namespace morvel {

bool IParse::atEnd() const { return position_ >= words().size(); }

QString IParse::peek() const {
    const QStringList w = words();
    return position_ >= 0 && position_ < w.size() ? w.at(position_) : QString();
}

QString IParse::next() {
    if (atEnd() || position_ < 0) error(1);
    return words().at(position_++);
}

int IParse::matchKeyword(const QString& list) {
    if (atEnd()) return 0;
    const QString word = peek().trimmed();
    if (word.isEmpty()) return 0;
    // An entry "fr^ont" is the keyword "front" with "fr" its shortest form;
    // an entry without a caret takes three letters (or the whole entry).
    struct Keyword {
        QString name;
        int least;
    };
    std::vector<Keyword> keywords;
    for (const QString& part : list.split(QLatin1Char(','))) {
        QString name = part.trimmed();
        const int caret = name.indexOf(QLatin1Char('^'));
        if (caret >= 0) name.remove(caret, 1);
        // For "fr^ont" the caret sits at index 2, so name becomes "front" and least 2; a leading
        // caret still demands one letter, and the caretless "on" gets min(3, 2) = 2.
        keywords.push_back({name, caret >= 0 ? qMax(1, caret) : qMin(3, int(name.size()))});
    }
    int found = 0;
    // Whole-word matches are sought over the entire list first, so with "frontal,front" the word
    // "front" gives 2, although it also abbreviates entry 1.
    for (size_t i = 0; i < keywords.size() && !found; ++i)
        if (keywords[i].name.compare(word, Qt::CaseInsensitive) == 0) found = int(i) + 1;
    for (size_t i = 0; i < keywords.size() && !found; ++i) {
        const Keyword& k = keywords[i];
        if (k.name.isEmpty()) continue;
        if (word.size() >= k.least && word.size() <= k.name.size() && k.name.startsWith(word, Qt::CaseInsensitive))
            found = int(i) + 1;
    }
    if (found) ++position_;
    return found;
}

int IParse::requireKeyword(const QString& list) {
    if (atEnd()) error(1);
    const int k = matchKeyword(list);
    if (!k) {
        ++position_;
        error(3);
    }
    return k;
}

bool IParse::readOnOff(bool* value) {
    if (atEnd()) return false;
    const QString word = peek().trimmed();
    bool on;
    if (word.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0)
        on = true;
    else if (word.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0)
        on = false;
    else
        return false;
    ++position_;
    if (value) *value = on;
    return true;
}

bool IParse::requireOnOff() {
    if (atEnd()) error(1);
    bool on = false;
    if (!readOnOff(&on)) {
        ++position_;
        error(3);
    }
    return on;
}

int IParse::requireInt(int minimum, int maximum) {
    const QString word = next();
    bool ok = false;
    const int v = word.toInt(&ok);
    if (!ok || v < minimum || v > maximum) error(3);
    return v;
}

double IParse::requireDouble(double minimum, double maximum) {
    const QString word = next();
    bool ok = false;
    const double v = word.toDouble(&ok);
    // NaN compares false with both bounds, so only the isfinite test keeps it out.
    if (!ok || !std::isfinite(v) || v < minimum || v > maximum) error(3);
    return v;
}

void IParse::error(int code) const {
    const QStringList w = words();
    // With no words at all the bounds collapse to 0, and value() then yields an empty text instead
    // of reading out of range.
    const int at = qBound(0, position_ - 1, qMax(0, w.size() - 1));
    switch (code) {
    case 1:
        throw ParseError(code, QStringLiteral("A word is missing after \"%1\".").arg(w.value(w.size() - 1)));
    case 2:
        throw ParseError(code, QStringLiteral("No keyword was recognised after \"%1\".").arg(w.value(at)));
    default:
        throw ParseError(code, QStringLiteral("\"%1\" is not valid here.").arg(w.value(at)));
    }
}

} // namespace morvel
