// The model's heat transfer part.

#include "mechanics/HeatTransfer.h"

namespace morvellattice {

HeatTransfer& Global::heatTransfer() const { return *heat_.get(); }

void Global::createHeatTransfer() { heat_.reset(new HeatTransfer); }

} // namespace morvellattice
