/*
 * Maps a test name to a text; an empty result means either an unknown name or a facade whose
 * getGlobal() already returns a model.
 */
#include "testtools/Test.h"

#include "cycle/LatticeInterface.h"

namespace morvellattice {

QString Test::test(const QString& name, ModelData* model) {
    if (name == QLatin1String("average aperture")) return averageAperture(model);
    return QString();
}

QString Test::averageAperture(ModelData* model) {
    (void)model;
    const LatticeInterface* facade = LatticeInterface::me_;
    if (!facade || !facade->getGlobal())
        return QStringLiteral("You need to start a simulation before running this tool.");
    return QString();
}

} // namespace morvellattice
