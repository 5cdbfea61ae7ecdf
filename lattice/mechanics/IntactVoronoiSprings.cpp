/*
 * Begins a pass by forwarding its arguments unchanged to the shared setup.
 */
#include "mechanics/IntactVoronoiSprings.h"

namespace morvellattice {

void IntactVoronoiSprings::beginPass(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                                     const OwnSpringLoop* like) {
    // This class adds no data members, so nothing else needs resetting between passes.
    beginShared(lattice, model, settings, like);
}

} // namespace morvellattice
