// The stress of a set of springs as a zone record, for the stress
// histories.

#include "mechanics/ResetServices.h"

#include "assembly/Global.h"
#include "core/ILattice.h"
#include "zones/ZoneData.h"

#include "gorsk/Exception.h"
#include "gorsk/SymTensor.h"

#include <memory>

namespace morvellattice {

ZoneData* ResetServices::springStressZone(const ILattice& lattice, const Global* model, bool normalOnly,
                                          const std::vector<const ISpring*>& springs,
                                          const std::vector<int32_t>& endCodes, double volume) const {
    if (endCodes.size() != springs.size())
        throw Exception("Lattice::springStressZone: %1 end codes for %2 springs", int64_t(endCodes.size()),
                        int64_t(springs.size()));
    if (!model) throw Exception("Lattice::springStressZone needs a model");
    auto zone = std::make_unique<ZoneData>();
    double sums[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    for (size_t k = 0; k < springs.size(); ++k)
        lattice.accumulateSpringStress(springs[k], endCodes[k], sums, &zone->stressVolume_, normalOnly);

    // sigma = sums / V: the given volume in a Voronoi lattice, else the
    // volume shares the springs carry; no volume leaves the stress zero.
    const double divisor = model->geometry().useVoronoi ? volume : zone->stressVolume_;
    if (divisor != 0.0) {
        const double k = 1.0 / divisor;
        zone->stressTensor_ = SymTensor(sums[0] * k, sums[1] * k, sums[2] * k, sums[3] * k, sums[4] * k, sums[5] * k);
    }
    return zone.release();
}

} // namespace morvellattice
