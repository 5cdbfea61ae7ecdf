/*
 * Fills the stress record of one layer: the constructor starts from the state reset() leaves, then
 * overwrites the name, distribution, three means and gradient.
 */
#include "study/ParamStress.h"

namespace morvellattice {

ParamStress::ParamStress(const QString& name, const DVect3& s1, const DVect3& s2, const DVect3& s3,
                         const std::array<double, 3>& g) {
    // Comes first because the flag and both enum members have no initialisers of their own.
    reset();
    layerName = name;
    distribution = QString::fromLatin1(Distribution::gaussName);
    sigma1.setValue(s1.x());
    sigma2.setValue(s2.x());
    sigma3.setValue(s3.x());
    gradient = g;
}

void ParamStress::reset() {
    active = false;
    layerName.clear();
    distribution.clear();
    sigma1.reset();
    sigma2.reset();
    sigma3.reset();
    gradient = {0.0, 0.0, 0.0};
    orientationType = sigma1Type;
    orientationDip.reset();
    orientationDipDir.reset();
    rollType = sigma2Type;
    roll.reset();
}

} // namespace morvellattice
