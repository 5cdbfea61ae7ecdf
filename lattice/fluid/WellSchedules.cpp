/*
 * Keeps the converted pumping rows and serves them by reference; an index past the end yields one
 * shared empty list.
 */
#include "fluid/WellSchedules.h"

#include "model/ModelInSI.h"

namespace morvellattice {

WellSchedules WellSchedules::fromModel(const ModelData& model) {
    WellSchedules schedule;
    schedule.wells = ModelInSI::pumpingRowsOf(model);
    return schedule;
}

const std::vector<InjectionRate>& WellSchedules::rowsOf(size_t well) const {
    static const std::vector<InjectionRate> none;
    return well < wells.size() ? wells[well] : none;
}

} // namespace morvellattice
