#include "mechanics/IntactVoronoiSprings.h"

namespace morvellattice {

void IntactVoronoiSprings::beginPass(Lattice& lattice, const Global& model, const SpringForceSettings& settings) {
    beginShared(lattice, model, settings);
}

} // namespace morvellattice
