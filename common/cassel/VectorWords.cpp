/*
 * Turns vectors into command words and back; text writes the bracketed one-word form that require
 * accepts, so (1, 0.5, -2) becomes "(1,0.5,-2)".
 */
#include "cassel/VectorWords.h"

#include "cassel/AttributeTools.h"
#include "morvel/IParse.h"

#include <QLocale>

#include <limits>

namespace morvel3d::vectorwords {

QString text(const DVect3& v) {
    const auto n = [](double x) { return QString::number(x, 'g', QLocale::FloatingPointShortest); };
    return QStringLiteral("(%1,%2,%3)").arg(n(v.x()), n(v.y()), n(v.z()));
}

DVect3 require(morvel::IParse& parse) {
    if (parse.atEnd()) parse.next(); // raises the missing-word error
    DVect3 v;
    // Only peeked at, so in the three-word form the first number is still there for requireDouble.
    const QString word = parse.peek();
    if (word.startsWith(QLatin1Char('(')) || word.contains(QLatin1Char(','))) {
        if (!DVectEdit::read(parse.next(), &v)) parse.error(3);
        return v;
    }
    // The limits span the finite doubles, which leaves infinities outside the range.
    const double big = std::numeric_limits<double>::max();
    const double x = parse.requireDouble(-big, big);
    const double y = parse.requireDouble(-big, big);
    const double z = parse.requireDouble(-big, big);
    return {x, y, z};
}

} // namespace morvel3d::vectorwords
