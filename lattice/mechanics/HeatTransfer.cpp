// The model's heat transfer part.

#include "mechanics/HeatTransfer.h"

#include "assembly/ModelParts.h"

namespace morvellattice {

void createPart(OwnedPart<HeatTransfer, ThermalSettings>& part) { part.reset(new HeatTransfer); }

} // namespace morvellattice
