// The plugging-ball operations of the lattice's two slots, with the model
// parts the calls need.

#include "mechanics/ClusterPlugging.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"

namespace morvellattice {

namespace {
PluggingParts partsOf(Lattice& lattice, Global* model) {
    PluggingParts parts;
    parts.clusters = &lattice.clusters();
    parts.modelData = lattice.runSettings().modelData;
    if (model) {
        parts.model = model;
        parts.network = model->fluidNetwork();
        parts.simplifiedRegime = model->run().simplifiedRegime != 0;
    }
    return parts;
}
} // namespace

bool ClusterPlugging::applyPluggingBalls(Lattice& lattice, Global* model, int balls, QStringList& lines) const {
    return applyPluggingBalls(partsOf(lattice, model), balls, lines);
}

bool ClusterPlugging::removeDiversionBalls(Lattice& lattice, Global* model, QStringList& lines) const {
    return removeDiversionBalls(partsOf(lattice, model), lines);
}

} // namespace morvellattice
