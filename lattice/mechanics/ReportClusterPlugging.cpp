// One line per cluster on its plugged perforations.

#include "mechanics/ClusterPlugging.h"

#include "fluid/Clust.h"
#include "model/ModelData.h"

namespace morvellattice {

// Adds to lines without clearing it, so the caller's earlier lines stay. Without any cluster a
// single line says so.
void ClusterPlugging::reportClusterPlugging(const PluggingParts& parts, QStringList& lines) const {
    const std::vector<Clust*>& clusters = parts.clusterList();
    if (clusters.empty()) {
        lines << QStringLiteral("No clusters defined in this model");
        return;
    }
    for (const Clust* cluster : clusters) {
        const QString& index = cluster->getPrintableIndex();
        // Without a model description the printable index itself serves as the label.
        const QString label = parts.modelData ? parts.modelData->clusterLabel(index, false) : index;
        const int32_t perforations = cluster->perforationCount_;
        const int32_t plugged = cluster->ballsPlugged_;
        // A cluster without perforations has nothing to plug: 0.00 %.
        const double percent = perforations != 0 ? double(plugged) * 100.0 / double(perforations) : 0.0;
        // With 12 perforations and 3 balls the line ends in "25.00% plugged". The share is not
        // capped: 15 balls would give 125.00%.
        lines << QStringLiteral("Cluster %1; No. perf = %2; Diversion balls added = %3; %4% plugged")
                     .arg(label)
                     .arg(perforations)
                     .arg(plugged)
                     .arg(percent, 0, 'f', 2);
    }
}

} // namespace morvellattice
