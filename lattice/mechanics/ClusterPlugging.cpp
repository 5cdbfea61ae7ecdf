// The lattice's plugging-ball slots, forwarded to its ClusterPlugging with
// the model parts the calls need.

#include "mechanics/ClusterPlugging.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"

namespace morvellattice {

namespace {
PluggingParts partsOf(Lattice& lattice) {
    PluggingParts parts;
    parts.clusters = &lattice.clusters();
    parts.modelData = lattice.runSettings().modelData;
    Global* model = Global::instance();
    if (model) {
        parts.model = model;
        parts.network = model->fluidNetwork();
        parts.simplifiedRegime = model->run().simplifiedRegime != 0;
    }
    return parts;
}
} // namespace

bool Lattice::applyPluggingBalls(int balls, QStringList& lines) {
    return plugging_.get()->applyPluggingBalls(partsOf(*this), balls, lines);
}

bool Lattice::removeDiversionBalls(QStringList& lines) {
    return plugging_.get()->removeDiversionBalls(partsOf(*this), lines);
}

} // namespace morvellattice
