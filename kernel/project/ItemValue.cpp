#include "project/ItemValue.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace morvellattice {
namespace item {

namespace {

// A decimal floating-point text: what QString::toDouble refuses only for
// its range.
bool isDecimal(const QString& t) {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return decimal.match(t).hasMatch();
}

bool isWholeNumber(const QString& t) {
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    return whole.match(t).hasMatch();
}

QString kindText(Kind kind, const QString& text) {
    switch (kind) {
    case Kind::Number:
        return QStringLiteral("a number");
    case Kind::Integer:
        return isWholeNumber(text.trimmed()) ? QStringLiteral("a whole number from -2147483648 to 2147483647")
                                             : QStringLiteral("a whole number");
    case Kind::UnsignedInteger:
        return isWholeNumber(text.trimmed()) ? QStringLiteral("a whole number from 0 to 4294967295")
                                             : QStringLiteral("a whole number");
    case Kind::Flag:
        return QStringLiteral("a flag word (yes or no)");
    case Kind::Choice:
        break;
    }
    return QString();
}

uint32_t unsignedInteger(const Data& d, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const uint v = t.toUInt(&ok, 10);
    if (ok) return uint32_t(v);
    const double x = t.toDouble(&ok);
    if (ok && x == std::trunc(x) && x >= 0.0 && x <= std::numeric_limits<uint32_t>::max()) return uint32_t(x);
    throw ValueError(d, Kind::UnsignedInteger, t);
}

// The one refusal text of a value (see ValueError::describe).
QString refusalText(const Data& item, Kind kind, const QString& text, const QString& page, const QString& record,
                    const QString& choices = QString()) {
    QStringList where;
    if (item.line > 0) where << QStringLiteral("Line %1").arg(item.line);
    if (!page.isEmpty()) where << QStringLiteral("page '%1'").arg(page);
    if (!record.isEmpty()) where << QStringLiteral("record '%1'").arg(record);
    const QString expected = kind == Kind::Choice ? choices : kindText(kind, text);
    QString what;
    if (text == item.name && text != item.value.trimmed())
        what = QStringLiteral("the name of the item '%1' is not %2.").arg(item.name, expected);
    else if (text != item.value.trimmed())
        what = QStringLiteral("the item '%1' has the value '%2', in which '%3' is not %4.")
                   .arg(item.name, item.value, text, expected);
    else
        what = QStringLiteral("the item '%1' has the value '%2', which is not %3.").arg(item.name, text, expected);
    if (where.isEmpty()) return what.left(1).toUpper() + what.mid(1);
    return where.join(QStringLiteral(", ")) + QStringLiteral(": ") + what;
}

} // namespace

ValueError::ValueError(const Data& item, Kind kind, const QString& text)
    : std::runtime_error(refusalText(item, kind, text, QString(), QString()).toStdString()), item_(&item), kind_(kind),
      text_(text) {}

ValueError::ValueError(const Data& item, const QString& text, const QString& expected)
    : std::runtime_error(refusalText(item, Kind::Choice, text, QString(), QString(), expected).toStdString()),
      item_(&item), kind_(Kind::Choice), text_(text), expected_(expected) {}

QString ValueError::describe(const QString& page, const QString& record) const {
    return refusalText(*item_, kind_, text_, page, record, expected_);
}

double number(const Data& d, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok && !std::isnan(v)) return v;
    // Out of range: QString gives the infinity of an overflow and 0 for an
    // underflow, as IEEE rounding does.
    if (!ok && isDecimal(t)) return std::isinf(v) ? v : 0.0;
    throw ValueError(d, Kind::Number, t);
}

int integer(const Data& d, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (ok) return v;
    // A whole number written as a decimal ("500.0", "1e3").
    const double x = t.toDouble(&ok);
    if (ok && x == std::trunc(x) && x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max())
        return int(x);
    throw ValueError(d, Kind::Integer, t);
}

DVect3 numbers(const Data& d, const QString& text) {
    DVect3 v(0.0, 0.0, 0.0);
    if (text.trimmed().isEmpty()) return v;
    const QStringList parts = text.split(QLatin1Char(','));
    for (int i = 0; i < parts.size(); ++i) {
        const double x = number(d, parts[i]);
        if (i < 3) v[i] = x;
    }
    return v;
}

double number(const Data& d) { return number(d, d.value); }
int integer(const Data& d) { return integer(d, d.value); }
uint32_t unsignedInteger(const Data& d) { return unsignedInteger(d, d.value); }

int32_t shortInteger(const Data& d) {
    const int v = integer(d);
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max() ? v : 0;
}
DVect3 numbers(const Data& d) { return numbers(d, d.value); }

bool flag(const Data& d) {
    const QString t = d.value.trimmed();
    if (t.isEmpty() || t == QLatin1String("no")) return false;
    if (t == QLatin1String(KW::yes())) return true;
    throw ValueError(d, Kind::Flag, t);
}

QString numberText(double value) {
    const QString text = QStringLiteral("%1").arg(value, 0, 'e', 9);
    // Ten digits round the largest doubles (the empty box's corners) past
    // the largest double, which reads back as an infinity: those get the
    // shortest text that reads back exactly.
    if (!std::isfinite(value)) return text;
    bool ok = false;
    text.toDouble(&ok);
    return ok ? text : QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString numbersText(const DVect3& v) {
    return QStringLiteral("%1,%2,%3").arg(numberText(v.x()), numberText(v.y()), numberText(v.z()));
}

std::vector<uint32_t> unsignedIntegers(const Data& d) {
    std::vector<uint32_t> out;
    for (const QString& part : d.value.split(QLatin1Char(',')))
        if (!part.trimmed().isEmpty()) out.push_back(unsignedInteger(d, part));
    return out;
}

} // namespace item
} // namespace morvellattice
