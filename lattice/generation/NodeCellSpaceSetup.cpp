// Sizing of the lattice's node cell space before the nodes are generated.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/NodeBucket.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"

#include <algorithm>

namespace morvellattice {
namespace generation {

void setupNodeCellSpace(OwnedPart<NodeBucket>& slot, const ModelData* model, const Global& global, bool useVoronoi) {
    if (!model) throw Exception("Lattice::setupNodeCellSpace: the lattice has no model description");

    // Cells fine enough for the smallest resolution, but not finer than
    // 0.15 resolutions when refined regions are much finer than the lattice.
    const double c = global.geometry().resolution;
    const double s = ModelInSI::Resolutions::of(*model).smallestResolution;
    const double edge = (s > 0.0 && c / s > 20.0) ? 0.15 * c : std::min(c, 3.0 * s);

    DVect3 lower = global.geometry().modelMin;
    DVect3 upper = global.geometry().modelMax;
    if (useVoronoi) {
        const Global::Range* box = global.geometry().exclusionBox;
        lower = DVect3(box[0].min, box[1].min, box[2].min);
        upper = DVect3(box[0].max, box[1].max, box[2].max);
    }

    NodeBucket* cells = slot.get();
    if (!cells) {
        cells = new NodeBucket;
        slot.reset(cells);
    }
    cells->setup(edge * edge * edge, lower, upper);
}

} // namespace generation
// The node cell space searched over the current model's nodes.
int NodeBucket::findNodesInRange(const double& minSize, const DVect3& center, double halfWidth, int* out,
                                 int capacity) const {
    if (!cells_) return 0;
    const NodeArray& nodes = Lattice::ofModel("NodeBucket::findNodesInRange").nodeArray();
    return search(nodes, minSize, center, halfWidth, out, capacity);
}

} // namespace morvellattice
