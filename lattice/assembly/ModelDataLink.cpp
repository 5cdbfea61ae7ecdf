/*
 * Ties a lattice to its model description for one scope; unless kept, the destructor undoes the
 * tie and zeroes the ids stored in the description.
 */
#include "assembly/ModelDataLink.h"

#include "assembly/Lattice.h"
#include "model/ModelData.h"

namespace morvellattice {

ModelDataLink::ModelDataLink(Lattice& lattice, ModelData* model) : lattice_(lattice) { lattice.bindModelData(model); }

ModelDataLink::~ModelDataLink() {
    if (!kept_) clear(lattice_);
}

void ModelDataLink::clear(Lattice& lattice) {
    ModelData* model = lattice.runSettings().modelData;
    // Unlinked before the walk, so a repeated clear finds null and returns.
    lattice.bindModelData(nullptr);
    if (!model) return;
    for (HfBorehole& borehole : model->boreholes) {
        borehole.latticeLink = 0;
        for (Segment& segment : borehole.segments)
            for (ClusterSpecification& cluster : segment.clusters)
                cluster.clusterId = 0;
    }
}

} // namespace morvellattice
