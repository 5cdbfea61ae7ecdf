// The CAD model's exclusion region.

#include "generation/ExclusionRegions.h"

#include "core/DebugTrace.h"

#include "dxf/DXFData.h"
#include "generation/CADExclude.h"
#include "generation/ExcludeContainer.h"
#include "gorsk/Exception.h"
#include "model/ModelData.h"

#include <memory>

namespace morvellattice {

void ExclusionRegions::createCADExclude(Global& model, const ModelData& description) {
    const DXFData* drawing = description.dxfData;
    Global::Geometry& geometry = model.geometry();
    if (!drawing) throw Exception("No DXF drawing has been read for the CAD model");

    DebugTrace::print(model.output(), QStringLiteral("CAD Import model\n"));
    // Held by unique_ptr because build throws on an invalid layer kind: the region is then freed,
    // and since the boxes are written only after build has returned, the geometry keeps its old
    // values.
    auto region = std::make_unique<CADExclude>(geometry.resolution);
    region->build(description.cadData, drawing);
    DebugTrace::print(model.output(),
                      QString::asprintf("read %i free %i fixed and %i rollerX %i rollerY %i rollerZ facets\n",
                                        region->freeCount, region->fixedCount, region->rollerXCount,
                                        region->rollerYCount, region->rollerZCount));
    DebugTrace::print(model.output(), QString::asprintf("%i total facets\n", int(region->facets.size())));

    // With a resolution of 0.2 m the margin is 0.31 m, so a drawing spanning x 0 to 10 gives a
    // model box from -0.31 to 10.31 and an outer box from 0 to 10.
    const DVect3 widen(1.55 * geometry.resolution, 1.55 * geometry.resolution, 1.55 * geometry.resolution);
    geometry.modelMin = drawing->boundsMin() - widen;
    geometry.modelMax = drawing->boundsMax() + widen;
    geometry.outerMin = drawing->boundsMin();
    geometry.outerMax = drawing->boundsMax();

    if (!model.excludes()) model.adoptExcludes(new ExcludeContainer(model.output()));
    // release passes ownership to the list, which deletes the region later; in front, it is tested
    // before the regions linked earlier.
    model.excludes()->pushFront(region.release());
}

} // namespace morvellattice
