// A head's injection schedule: the well's pumping rows of the model's SI
// schedule, concentrations as volume fractions, with the gaps between rows
// closed by rows of no flow.

#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"
#include "fluid/WellSchedules.h"

#include "gorsk/Exception.h"

namespace morvellattice {

void FluidBHNode::initializeInjectionSchedule(const std::vector<InjectionRate>& rows, double particleDensity) {
    if (!schedule_) schedule_ = std::make_unique<std::vector<InjectionRate>>();
    std::vector<InjectionRate>& out = *schedule_;
    out.clear();
    if (!(particleDensity > 0.0))
        throw Exception("Unable to initialize injection rate(s) on borehole(s). Please enter a value for proppant "
                        "density in 'Features/Proppant' tab.");

    out.reserve(rows.size() * 2);
    double end = -1.0; // final time of the row before
    for (size_t i = 0; i < rows.size(); ++i) {
        InjectionRate row = rows[i];
        // Mass per volume of slurry into a volume fraction.
        row.initialProppantConcentration /= particleDensity;
        row.finalProppantConcentration /= particleDensity;
        if (i > 0 && row.startTime > end) {
            InjectionRate filler;
            filler.startTime = end;
            filler.finishTime = row.startTime;
            out.push_back(filler);
        }
        end = row.finishTime;
        out.push_back(row);
    }
}

void FluidBHContainer::rebuildInjectionSchedule(int wellIndex, const WellSchedules& schedule) {
    if (wellIndex < 0 || size_t(wellIndex) >= schedule.wells.size())
        throw Exception("Rebuilding the injection schedule of borehole %1: the model has %2 boreholes", wellIndex + 1,
                        int64_t(schedule.wells.size()));
    // Paired by the well each borehole was built from: once a well is
    // skipped at set-up, borehole i is no longer well i.
    for (const std::unique_ptr<FluidBorehole>& borehole : boreholes_) {
        if (borehole->wellIndex_ != wellIndex) continue;
        FluidBHNode* head = borehole->headNode();
        if (!head) return;
        const std::vector<InjectionRate>& rows = schedule.wells[size_t(wellIndex)];
        if (!head->schedule_ && rows.empty()) return;
        head->initializeInjectionSchedule(rows, particleDensity_);
        return;
    }
}

} // namespace morvellattice
