// The model's zone grids: created empty with the model, the model's export
// grid built from its description.

#include "assembly/ModelParts.h"

#include "zones/Grid.h"

namespace morvellattice {

void createPart(OwnedPart<Grid, IGrid>& part) { part.reset(new Grid); }

namespace zones {

void buildModelGrid(Grid& grid, Global& model, const ModelData& description, double edge) {
    grid.build(model, description, edge, true, false);
    grid.debugCheck();
}

} // namespace zones
} // namespace morvellattice
