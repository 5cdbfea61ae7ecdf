#include "assembly/ModelDataLink.h"

#include "assembly/LatticeRunSettings.h"
#include "model/ModelData.h"

namespace morvellattice {

ModelDataLink::ModelDataLink(LatticeRunSettings& run, ModelData* model) : run_(run) { run.modelData = model; }

ModelDataLink::~ModelDataLink() {
    if (!kept_) clear(run_);
}

void ModelDataLink::clear(LatticeRunSettings& run) {
    ModelData* model = run.modelData;
    run.modelData = nullptr;
    if (!model) return;
    for (HfBorehole& borehole : model->boreholes) {
        borehole.latticeLink = 0;
        for (Segment& segment : borehole.segments)
            for (ClusterSpecification& cluster : segment.clusters)
                cluster.clusterId = 0;
    }
}

} // namespace morvellattice
