#pragma once
// The checks of a model description before the lattice is built from it,
// and of one batch step against the model's fluid settings. Both only read
// the model, append one text per finding to errors and return whether
// errors is empty afterwards, so entries already in it count.

#include "gorsk/Vector.h"

#include <QStringList>

namespace morvellattice {

class BatchSimulationData;
class ModelData;

class ModelChecks {
public:
    // The format's checks, then the signs and ranges without which a model
    // means nothing, each refusal naming its record and item.
    static bool model(ModelData* model, QStringList& errors);
    // True at once for a null step; simulation times and clock resets must
    // be finite.
    static bool batchStep(ModelData* model, BatchSimulationData* step, QStringList& errors);

    // Unit direction (east, north, up) of a dip direction and dip in degrees,
    // as principal stresses and permeabilities are given.
    static DVect3 principalDirection(double dipDirection, double dip);
    // Each pair's |dot| within tolerance (a NaN fails).
    static bool directionsOrthogonal(const DVect3& d1, const DVect3& d2, const DVect3& d3, double tolerance);
};

} // namespace morvellattice
