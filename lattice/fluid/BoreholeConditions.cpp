// Lattice boreholes while the lattice exists: new initial conditions for a
// borehole, and the borehole ids written back into the model description.

#include "assembly/LatticeRunSettings.h"
#include "assembly/LatticeWells.h"
#include "core/Borehole.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBorehole.h"
#include "fluid/PerforationClusters.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

namespace morvellattice {

void PerforationClusters::applyBoreholeInitCondition(const LatticeRunSettings& run, FluidBHContainer* flow, int32_t id,
                                                     double rate, double pressure) {
    if (!run.modelData)
        throw Exception("Changing the initial condition of borehole %1 needs the model description", id);
    for (Borehole* entry : wells_.boreholes) {
        Borehole& borehole = *entry;
        if (borehole.id_ != id) continue;
        borehole.rate_ = rate;
        borehole.pressure_ = pressure;
        // Flow boreholes exist for injecting wells only, so they are matched by
        // the well's name, not by list position.
        const int32_t record = borehole.wellIndex_;
        if (flow && record >= 0 && size_t(record) < run.modelData->boreholes.size()) {
            const QString& well = run.modelData->boreholes[size_t(record)].name;
            for (const auto& candidate : flow->boreholes_)
                if (candidate->name() == well) {
                    candidate->setHeadRate(borehole.rate_);
                    break;
                }
        }
        return;
    }
}

void PerforationClusters::restoreBoreholeIds(const LatticeRunSettings& run) const {
    if (!run.modelData) throw Exception("Writing the borehole ids back needs the model description");
    std::vector<HfBorehole>& records = run.modelData->boreholes;
    for (const Borehole* borehole : wells_.boreholes) {
        const int32_t index = borehole->wellIndex_;
        if (index == -1) continue;
        if (index < 0 || size_t(index) >= records.size())
            throw Exception("Lattice borehole %1 belongs to borehole record %2, but the model has %3 boreholes",
                            borehole->id_, index + 1, int64_t(records.size()));
        records[size_t(index)].latticeLink = borehole->id_;
    }
}

} // namespace morvellattice
