#include "morvel/IParse.h"

#include <cmath>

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
    const QStringList entries = list.split(QLatin1Char(','));
    int found = 0;
    for (int i = 0; i < entries.size() && !found; ++i)
        if (entries.at(i).trimmed().compare(word, Qt::CaseInsensitive) == 0) found = i + 1;
    for (int i = 0; i < entries.size() && !found; ++i) {
        const QString entry = entries.at(i).trimmed();
        if (entry.isEmpty()) continue;
        const int least = qMin(3, entry.size());
        if (word.size() >= least && word.size() <= entry.size() && entry.startsWith(word, Qt::CaseInsensitive))
            found = i + 1;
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
    if (!ok || !std::isfinite(v) || v < minimum || v > maximum) error(3);
    return v;
}

void IParse::error(int code) const {
    const QStringList w = words();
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
