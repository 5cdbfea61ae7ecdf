// ILattice::combineMicroseismicEvents: the slip-event combination of the
// lattice's event container.

#include "assembly/Lattice.h"

namespace morvellattice {

bool Lattice::combineMicroseismicEvents(QStringList& messages, int magnitudeWindow) {
    const int32_t window = magnitudeWindow;
    return acousticEmission_.combineSlipEvents(messages, window);
}

} // namespace morvellattice
