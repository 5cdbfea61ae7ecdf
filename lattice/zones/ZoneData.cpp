#include "zones/ZoneData.h"

#include "model/UnitFactors.h"

#include <QStringList>

namespace morvellattice {

double ZoneData::meanLength(bool fieldUnits) const {
    return units::shown(meanLength_, fieldUnits, units::feetPerMetre);
}

double ZoneData::meanMatrixPressure(bool fieldUnits) const {
    return units::shown(meanMatrixPressure_, fieldUnits, units::psiPerPascal);
}

QString ZoneData::hasJointSprings() const {
    return jointSpringCount_ != 0 ? QStringLiteral("YES") : QStringLiteral("NO");
}

QString ZoneData::jointSetNames() const {
    QStringList names;
    for (const QString& name : jointSetNames_)
        names << name;
    return names.join(QLatin1Char('#'));
}

} // namespace morvellattice
