#include "ZoneStress.h"

#include "zones/IZoneData.h"
#include "zones/IZoneExport.h"

using namespace morvellattice;

bool ZoneStress::compute(const ILattice* lattice, const IZone* zone, bool currentMinusStored, SymTensor* out) {
    // the zone's computed record is a cache the contour items refresh
    auto* z = const_cast<IZoneExport*>(dynamic_cast<const IZoneExport*>(zone));
    if (!z || !lattice) return false;
    // A fresh record: the stress pass resets the whole record but not its
    // computed mark, so fracture data computed before would read as zero
    // until the grid's next reset. The fracture pass then fills the rest
    // and keeps the stress fields of the record it returns.
    z->clearData();
    z->computeStress(lattice, currentMinusStored);
    const IZoneData* data = z->fractureData(lattice, false, false, nullptr, false, false, false);
    if (!data) return false;
    *out = data->stressTensor();
    return true;
}

ZoneStress::Principal ZoneStress::principal(const SymTensor& stress) {
    SymTensorInfo info;
    // largest first
    const DVect3 values = stress.getEigenInfo(&info);
    Principal p;
    for (int k = 0; k < 3; ++k) {
        p.s[k] = values[2 - k];
        p.axis[k] = info.getAxes().axis(2 - k);
    }
    return p;
}
