#include "cycle/MPIAdaptiveResolution.h"

#include "assembly/Global.h"

namespace morvellattice {

MPIAdaptiveResolution::MPIAdaptiveResolution(bool active) : active_(active) {
    if (!active_) return;
    if (Global* model = Global::instance()) model->setModelReady(false);
}

MPIAdaptiveResolution::~MPIAdaptiveResolution() {
    if (Global* model = Global::instance()) model->setModelReady(true);
}

} // namespace morvellattice
