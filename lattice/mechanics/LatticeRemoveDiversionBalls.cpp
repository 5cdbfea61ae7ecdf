// All diversion balls taken out again: ILattice slot 31.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "fluid/Clust.h"

namespace morvellattice {

// Unplugs the cluster pipes and, if the model has a fluid network, zeroes the plugged-ball count
// of its clusters. With a network, having a cluster at all counts as success, even when no ball
// was plugged.
bool Lattice::removeDiversionBalls(QStringList& lines) {
    const bool unplugged = unplugClusterPipes();
    bool cleared = false;
    const Global* model = Global::instance();
    if (model && model->fluidNetwork()) {
        for (Clust* cluster : wells_.clusters)
            cluster->ballsPlugged_ = 0;
        cleared = !wells_.clusters.empty();
    }
    if (unplugged || cleared)
        reportClusterPlugging(lines);
    else
        lines << QStringLiteral("Failed to plug clusters");
    return unplugged || cleared;
}

} // namespace morvellattice
