#pragma once
// The threaded container of tension events (pointers; the AEContainer owns
// the events). Chunk size 200 in the lattice.

#include "core/MultiContainer.h"
#include "events/AETensionEvent.h"

namespace morvellattice {

class AETensionEventVector : public morvel::MultiContainer<AETensionEvent> {};

} // namespace morvellattice
