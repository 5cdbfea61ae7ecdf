#include "project/DataString.h"

#include <QStringList>

namespace morvellattice {

namespace {

// A part that is not a number gives 0 (the page readers refuse it instead,
// project/ItemValue.h).
double numberOrZero(const QString& p) {
    bool ok = false;
    const double v = p.toDouble(&ok);
    return ok ? v : 0.0;
}

int integerOrZero(const QString& p) {
    bool ok = false;
    const int v = p.toInt(&ok, 10);
    return ok ? v : 0;
}

template <typename T, typename Convert> Vector3<T> splitVector(const QString& text, Convert convert) {
    Vector3<T> v;
    const QStringList parts = text.split(QLatin1Char(','));
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        v[i] = convert(parts[i].trimmed());
    return v;
}

} // namespace

Vector3<double> DataString::toVect3() const { return splitVector<double>(*this, numberOrZero); }

Vector3<int> DataString::toIVect3() const { return splitVector<int>(*this, integerOrZero); }

} // namespace morvellattice
