// All diversion balls taken out again: ILattice slot 31.

#include "mechanics/ClusterPlugging.h"

#include "fluid/Clust.h"

namespace morvellattice {

// Unplugs the pipes first, then sets the ball count of each cluster to 0, so the report that
// follows shows no balls. A network with clusters is enough for true, even when no pipe was
// unplugged.
bool ClusterPlugging::removeDiversionBalls(const PluggingParts& parts, QStringList& lines) const {
    const bool unplugged = unplugClusterPipes(parts);
    bool cleared = false;
    if (parts.network) {
        const std::vector<Clust*>& clusters = parts.clusterList();
        for (Clust* cluster : clusters)
            cluster->ballsPlugged_ = 0;
        cleared = !clusters.empty();
    }
    if (unplugged || cleared)
        reportClusterPlugging(parts, lines);
    else
        lines << QStringLiteral("Failed to plug clusters");
    return unplugged || cleared;
}

} // namespace morvellattice
