// Global: the CAD model's exclusion region.

#include "assembly/Global.h"

#include "core/DebugTrace.h"

#include "dxf/DXFData.h"
#include "generation/CADExclude.h"
#include "generation/ExcludeContainer.h"
#include "gorsk/Exception.h"
#include "model/ModelData.h"

#include <memory>

namespace morvellattice {

void Global::createCADExclude(const ModelData& model) {
    const DXFData* drawing = model.dxfData;
    if (!drawing) throw Exception("No DXF drawing has been read for the CAD model");

    DebugTrace::print(output(), QStringLiteral("CAD Import model\n"));
    // build can throw on a layer kind out of range; unique_ptr then frees the half-built region,
    // and no box has been touched yet because they are assigned further down.
    auto region = std::make_unique<CADExclude>(geometry_.resolution);
    region->build(model.cadData, drawing);
    DebugTrace::print(output(), QString::asprintf("read %i free %i fixed and %i rollerX %i rollerY %i rollerZ facets\n",
                                                  region->freeCount, region->fixedCount, region->rollerXCount,
                                                  region->rollerYCount, region->rollerZCount));
    DebugTrace::print(output(), QString::asprintf("%i total facets\n", int(region->facets.size())));

    // For a resolution of 0.1 m this is 0.155 m per side: a drawing from z = 0 to 2 gets a model
    // box from -0.155 to 2.155, while the outer box stays 0 to 2.
    const DVect3 widen(1.55 * geometry_.resolution, 1.55 * geometry_.resolution, 1.55 * geometry_.resolution);
    geometry_.modelMin = drawing->boundsMin() - widen;
    geometry_.modelMax = drawing->boundsMax() + widen;
    geometry_.outerMin = drawing->boundsMin();
    geometry_.outerMax = drawing->boundsMax();

    if (!excludes()) adoptExcludes(new ExcludeContainer(output()));
    // The list owns the region from here on, and isExcluded asks it before all regions already
    // linked.
    excludes()->pushFront(region.release());
}

} // namespace morvellattice
