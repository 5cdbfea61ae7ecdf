/*
 * Accumulates the shares of a zone's counted springs in one record and turns the sums into means
 * when the last share is in. The order is reset, addCrack for each counted spring, then
 * finishCracks once, since a second call would divide the means again. Volumes, permeability and
 * link counts stay sums.
 */
#include "zones/ZoneData.h"

#include "model/UnitFactors.h"

#include "gorsk/Orientation3.h"

#include <QStringList>

namespace morvellattice {

void ZoneData::addCrack(const CrackShare& c) {
    ++crackNumber_;
    // An inactive share has already raised the count: two active springs of 2 m and 4 m plus an
    // inactive one give a mean length of 6 / 3 = 2 m.
    if (!c.active) return;
    meanLength_ += c.length;
    fractureVolume_ += c.fractureVolume;
    fluidVolume_ += c.fluidVolume;
    meanMatrixPressure_ += c.matrixPressure;
    fluidFraction_ += c.fluidFraction;
    permeabilitySum_ += c.permeability;
    if (c.joint) {
        ++jointSpringCount_;
        jointSetNames_.insert(QString::fromLatin1(c.jointSet));
    } else {
        jointSetNames_.insert(QStringLiteral("HF"));
    }
    modelStateCountSum_ += c.linkCount;
}

void ZoneData::finishCracks() {
    // Without a counted spring the fields keep their zeros and nothing is divided by zero.
    if (crackNumber_ == 0) return;
    const double n = double(crackNumber_);
    crackCount_ = n;
    meanLength_ /= n;
    meanMatrixPressure_ /= n;
    fluidFraction_ /= n;
    SymTensorInfo info;
    principalValues_ = permeabilitySum_.getEigenInfo(&info);
    principalAxes_ = info.getAxes();
    principalOrientation_ = Orientation3::getDipDDFromNorm(principalAxes_.e1());
}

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
