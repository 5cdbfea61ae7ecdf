/*
 * Collects the kernel's model pointers and unit choice in one pass, so that a generate can use
 * them without asking the kernel again.
 */
#include "ZoneFieldRead.h"

#include "core/IGlobal.h"
#include "core/Kernel.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"
#include "zones/IGrid.h"

bool ZoneFieldRead::open() {
    morvellattice::Kernel* kernel = morvellattice::Kernel::me_;
    global = kernel ? const_cast<morvellattice::IGlobal*>(kernel->getGlobal()) : nullptr;
    if (!global || !global->isModelReady()) return false;
    lattice = global->getLattice();
    if (!lattice) return false;
    model = kernel->modelData();
    if (!model) return false;
    fieldUnits = model->useFieldUnits;
    lengthScale = fieldUnits ? morvellattice::units::feetPerMetre : 1.0;
    // A null grid does not fail open(); zoneCount() then gives 0 and a walk over the zones does
    // nothing.
    grid = global->getZoneGrid();
    return true;
}

int32_t ZoneFieldRead::zoneCount() const { return grid ? grid->zoneCount() : 0; }
