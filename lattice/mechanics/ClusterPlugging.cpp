// The plugging-ball operations of the lattice's two slots, with the model
// parts the calls need.

#include "mechanics/ClusterPlugging.h"

#include "assembly/Global.h"

namespace morvellattice {

namespace {
// Stores the address of the cluster list, not a copy, so the parts must not outlive the caller's
// vector; the callers below use them up within one call. Without a model the network and model
// pointers stay null and the regime flag stays false.
PluggingParts partsOf(const std::vector<Clust*>& clusters, const ModelData* description, Global* model) {
    PluggingParts parts;
    parts.clusters = &clusters;
    parts.modelData = description;
    if (model) {
        parts.model = model;
        parts.network = model->fluidNetwork();
        parts.simplifiedRegime = model->run().simplifiedRegime != 0;
    }
    return parts;
}
} // namespace

bool ClusterPlugging::applyPluggingBalls(const std::vector<Clust*>& clusters, const ModelData* description,
                                         Global* model, int balls, QStringList& lines) const {
    // The shorter argument list picks the overload taking PluggingParts, so this does not call
    // itself.
    return applyPluggingBalls(partsOf(clusters, description, model), balls, lines);
}

bool ClusterPlugging::removeDiversionBalls(const std::vector<Clust*>& clusters, const ModelData* description,
                                           Global* model, QStringList& lines) const {
    return removeDiversionBalls(partsOf(clusters, description, model), lines);
}

} // namespace morvellattice
