#include "history/TotalFlowHistories.h"

#include "assembly/Global.h"
#include "fluid/FluidJoint.h"

namespace morvellattice {

const FluidJoint* TotalFlowHist::network() const { return active_ && global_ ? global_->fluidNetwork() : nullptr; }

bool TotalFlowHist::prepareSample() {
    FluidJoint* fluid = active_ && global_ ? global_->fluidNetwork() : nullptr;
    if (!fluid) return false;
    fluid->computeFlowTotals();
    return true;
}

double TotalInflowFracHist::value() {
    const FluidJoint* n = network();
    return n ? n->totalInflow_ : 0.0;
}

double TotalOutflowFracHist::value() {
    const FluidJoint* n = network();
    return n ? n->totalOutflow_ : 0.0;
}

double TotalInflowMatrixHist::value() {
    const FluidJoint* n = network();
    return n ? n->matrixInflow_ : 0.0;
}

double TotalOutflowMatrixHist::value() {
    const FluidJoint* n = network();
    return n ? n->matrixOutflow_ : 0.0;
}

double TotalInflowFracMatrixHist::value() {
    const FluidJoint* n = network();
    return n ? n->totalInflow_ + n->matrixInflow_ : 0.0;
}

double TotalOutflowFracMatrixHist::value() {
    const FluidJoint* n = network();
    return n ? n->totalOutflow_ + n->matrixOutflow_ : 0.0;
}

double TotalVolumeHist::value() {
    const FluidJoint* n = network();
    return n ? n->totalVolume_ : 0.0;
}

} // namespace morvellattice
