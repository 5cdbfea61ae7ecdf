// Global: the CAD model's exclusion region.

#include "core/Global.h"

#include "generation/CADExclude.h"
#include "generation/DXFData.h"
#include "generation/ExcludeContainer.h"
#include "gorsk/Exception.h"
#include "model/ModelData.h"

#include <memory>

namespace morvellattice {

void Global::createCADExclude(const ModelData& model) {
    const DXFData* drawing = model.dxfData;
    if (!drawing) throw Exception("No DXF drawing has been read for the CAD model");

    auto region = std::make_unique<CADExclude>(state.resolution);
    region->build(model.cadData, drawing);

    const DVect3 widen(1.55 * state.resolution, 1.55 * state.resolution, 1.55 * state.resolution);
    state.modelMin = drawing->boundsMin() - widen;
    state.modelMax = drawing->boundsMax() + widen;
    state.outerMin = drawing->boundsMin();
    state.outerMax = drawing->boundsMax();

    if (!excludes()) adoptExcludes(new ExcludeContainer);
    excludes()->pushFront(region.release());
}

} // namespace morvellattice
