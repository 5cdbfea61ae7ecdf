#include "project/DataString.h"

#include "project/ItemValue.h"

#include <QStringList>

namespace morvellattice {

namespace {

template <typename T, typename Convert> Vector3<T> splitVector(const QString& text, Convert convert) {
    Vector3<T> v;
    const QStringList parts = text.split(QLatin1Char(','));
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        v[i] = convert(parts[i].trimmed());
    return v;
}

} // namespace

Vector3<double> DataString::toVect3() const {
    return splitVector<double>(*this, [](const QString& p) { return item::number(p); });
}

Vector3<int> DataString::toIVect3() const {
    return splitVector<int>(*this, [](const QString& p) { return item::integer(p); });
}

} // namespace morvellattice
