#pragma once
// The model's pumping schedule in SI: every well's rows converted once from
// the model description, the one copy the stage activation and the wellbore
// read, and the one linear interpolation along a row that both apply.

#include "model/WellRecords.h"

#include <vector>

namespace morvellattice {

class ModelData;

struct WellSchedules {
    // Rows of every well of the description (wells and rows in order): times
    // in s, values in m3/s and concentrations in kg/m3, read at the unit
    // border (ModelInSI::pumpingRowsOf).
    static WellSchedules fromModel(const ModelData& model);

    // Well w's rows; none for a well the description does not have.
    const std::vector<InjectionRate>& rowsOf(size_t well) const;

    std::vector<std::vector<InjectionRate>> wells;
};

// v0 + tau (v1 - v0) / span: a row's value at tau after its start.
inline double alongRow(double v0, double v1, double tau, double span) { return v0 + tau * (v1 - v0) / span; }

} // namespace morvellattice
