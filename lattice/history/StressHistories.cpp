/*
 * Computes the stress of one zone afresh at each sample. setZone() copies the zone's end codes and
 * volume, while value() reads the springs through the zone pointer, so the zone must outlive its
 * binding. The spring contributions are summed, divided by the volume and reduced to the component
 * or principal value that the code names.
 */
#include "history/StressHistories.h"

#include "assembly/Global.h"
#include "core/ILattice.h"
#include "zones/IZoneExport.h"

#include "gorsk/SymTensor.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

StressHist::StressHist(int32_t code, Global* model) : ZoneHist(code), lattice_(model ? model->getLattice() : nullptr) {}

void StressHist::setZone(const IZoneExport* zone) {
    zone_ = zone;
    zoneSprings_.clear();
    zoneVolume_ = 0.0;
    if (zone) {
        zoneSprings_.assign(zone->springEnds().begin(), zone->springEnds().end());
        zoneVolume_ = zone->volume(false);
    }
    active_ = zone != nullptr;
}

double StressHist::value() {
    if (!active_ || !zone_ || !lattice_ || zoneVolume_ == 0.0) return 0.0;
    const std::vector<const ISpring*>& springs = zone_->springs();
    // The springs come from the zone itself but the end codes from the copy, so the shorter list
    // limits the pairing.
    const size_t n = std::min(springs.size(), zoneSprings_.size());
    double sums[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    for (size_t i = 0; i < n; ++i)
        lattice_->accumulateSpringStress(springs[i], zoneSprings_[i], sums, nullptr, false);
    const double k = 1.0 / zoneVolume_;
    const SymTensor s(sums[0] * k, sums[1] * k, sums[2] * k, sums[3] * k, sums[4] * k, sums[5] * k);
    switch (code_) {
    case 74:
        return s.xx();
    case 75:
        return s.xy();
    case 76:
        return s.xz();
    case 77:
        return s.yy();
    case 78:
        return s.yz();
    case 79:
        return s.zz();
    default:
        break;
    }
    // Principal values, largest first.
    const DVect3 p = s.getEigenInfo();
    // Principal values 3, 2 and -6 give 7 for code 70, 3 for code 71 and -6 for code 73.
    switch (code_) {
    case 70:
        return std::sqrt(p.x() * p.x() + p.y() * p.y() + p.z() * p.z());
    case 71:
        return p.x();
    case 72:
        return p.y();
    default:
        return p.z();
    }
}

} // namespace morvellattice
