/*
 * Turns the fluid network's flow totals into one history value. prepareSample() has the network
 * recompute its totals and must precede the reading; addExactTerms() then selects the terms by
 * code, and value() sums them.
 */
#include "history/TotalFlowHistories.h"

#include "assembly/Global.h"
#include "core/FixedSum.h"
#include "fluid/FluidJoint.h"

namespace morvellattice {

const FluidJoint* TotalFlowHist::network() const { return active_ && global_ ? global_->fluidNetwork() : nullptr; }

bool TotalFlowHist::prepareSample() {
    FluidJoint* fluid = active_ && global_ ? global_->fluidNetwork() : nullptr;
    if (!fluid) return false;
    fluid->computeFlowTotals();
    return true;
}

bool TotalFlowHist::addExactTerms(FixedSum& terms) const {
    const FluidJoint* n = network();
    if (!n) return true;
    const bool fracture = code_ == 10 || code_ == 11 || code_ == 68 || code_ == 69;
    const bool inflow = code_ == 10 || code_ == 66 || code_ == 68;
    // Code 68 takes the fracture inflow terms here and the matrix inflow below; code 66 takes only
    // the latter.
    if (fracture) terms.merge(inflow ? n->totalInflowTerms_ : n->totalOutflowTerms_);
    if (code_ == 66 || code_ == 68) terms.add(n->matrixInflow_);
    if (code_ == 67 || code_ == 69) terms.add(n->matrixOutflow_);
    if (code_ == 32) terms.merge(n->totalVolumeTerms_);
    return true;
}

double TotalFlowHist::value() {
    FixedSum terms;
    addExactTerms(terms);
    return terms.value();
}

} // namespace morvellattice
