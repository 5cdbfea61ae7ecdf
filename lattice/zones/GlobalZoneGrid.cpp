// The model's zone grids: the export grid of the model and the one of its
// sub-lattice.

#include "assembly/Global.h"

#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "zones/Grid.h"

#include "gorsk/Exception.h"

namespace morvellattice {

void Global::createZoneGrid() { zoneGrid_.reset(new Grid); }

// The grid is made and built on the first call only. If the sub-lattice or the model data is
// absent then, later calls return that same grid without another attempt here.
IGrid* Global::getSubLatticeZoneGrid() {
    if (!subLatticeZoneGrid_) {
        subLatticeZoneGrid_.reset(new Grid);
        const ModelData* model = lattice_ ? lattice_.get()->runSettings().modelData : nullptr;
        if (subLattice_ && model)
            sublattice::buildZoneExport(*subLattice_.get(), *subLatticeZoneGrid_.get(), *this, *model);
    }
    return subLatticeZoneGrid_.view();
}

void Global::buildZoneGrid(const ModelData* model) {
    if (!model) throw Exception("Building the zone grid needs the model description");
    const double edge = ModelInSI::Grids::of(*model).gridEdge;
    // Springs are listed in the zones, nodes are not. Grid::build deletes the old zones first, so
    // zone pointers taken before this call dangle.
    zoneGrid_.get()->build(*this, *model, edge, true, false);
    zoneGrid_.get()->debugCheck();
    // Rebuilds the sub-lattice grid only if it was already requested; otherwise the first
    // getSubLatticeZoneGrid call builds it.
    if (subLattice_ && subLatticeZoneGrid_)
        sublattice::buildZoneExport(*subLattice_.get(), *subLatticeZoneGrid_.get(), *this, *model);
}

} // namespace morvellattice
