/*
 * Ends a spring, answers casts by type code and handles its location and break stamp, mostly
 * through the side-record accessors.
 */
#include "core/SpringML.h"

#include "core/DenseSolveRecord.h"
#include "core/ISpringModel.h"
#include "core/OutputUnits.h"

namespace morvellattice {

// The side records must still exist here, since the chain, model and state are all read from them.
SpringML::~SpringML() {
    DenseSolveRecord* chain = getRecordChain();
    DenseSolveRecord::freeChain(chain);
    ISpringModel* model = getSpringModel();
    if (model && modelState()) model->releaseSpringState(modelState());
    setModelState(nullptr);
}

const void* SpringML::convertToType(uint32_t type) const {
    if (type == SpringData::typeCode) return static_cast<const SpringData*>(this);
    if (type == typeCode) return this;
    if (type == interfaceTypeCode) return static_cast<const ISpring*>(this);
    return Thing::convertToType(type);
}

DVect3 SpringML::location(bool imperial) const {
    return outunits::shown(sideRecords().aux.get().location, imperial, outunits::feetPerMetre);
}

void SpringML::setBreakStamp(uint32_t value, bool keepIfSet) {
    // The flag decides, not the value, because an unstamped spring already reads 1.
    if (keepIfSet && hasFlag(BREAK_STAMPED)) return;
    addFlags(BREAK_STAMPED);
    setBreakStampValue(value);
}

} // namespace morvellattice
