#include "fluid/WellSchedules.h"

#include "model/ModelData.h"
#include "model/UnitFactors.h"

namespace morvellattice {

InjectionRate WellSchedules::rowInSI(const InjectionRate& row, bool fieldUnits) {
    using units::toSI;
    InjectionRate si = row;
    si.startTime = toSI(row.startTime, fieldUnits, units::secondsPerMinute);
    si.finishTime = toSI(row.finishTime, fieldUnits, units::secondsPerMinute);
    si.initialValue = toSI(row.initialValue, fieldUnits, units::cubicMetresPerSecondPerBblPerMin);
    si.finalValue = toSI(row.finalValue, fieldUnits, units::cubicMetresPerSecondPerBblPerMin);
    si.initialProppantConcentration =
        toSI(row.initialProppantConcentration, fieldUnits, units::kgPerCubicMetrePerPoundPerGallon);
    si.finalProppantConcentration =
        toSI(row.finalProppantConcentration, fieldUnits, units::kgPerCubicMetrePerPoundPerGallon);
    return si;
}

std::vector<InjectionRate> WellSchedules::rowsInSI(const std::vector<InjectionRate>& rows, bool fieldUnits) {
    std::vector<InjectionRate> si;
    si.reserve(rows.size());
    for (const InjectionRate& row : rows)
        si.push_back(rowInSI(row, fieldUnits));
    return si;
}

WellSchedules WellSchedules::fromModel(const ModelData& model) {
    WellSchedules schedule;
    schedule.wells.reserve(model.boreholes.size());
    for (const HfBorehole& well : model.boreholes)
        schedule.wells.push_back(rowsInSI(well.injectionRates, model.useFieldUnits));
    return schedule;
}

const std::vector<InjectionRate>& WellSchedules::rowsOf(size_t well) const {
    static const std::vector<InjectionRate> none;
    return well < wells.size() ? wells[well] : none;
}

} // namespace morvellattice
