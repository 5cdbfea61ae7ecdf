// Items 26 to 28 of the lattice section: sample vectors keyed by the
// cluster's (borehole, stage, cluster) indices.

#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "cycle/LatticeSectionChecks.h"
#include "fluid/Clust.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

namespace morvellattice {

using namespace latticesection;

void Lattice::archiveMicrocrackAreaHistory(Archive& ar, QMap<const Clust*, QVector<double>>& map) {
    const int32_t count = restoredCount(ar, storedCount(size_t(map.size()), "microcrack-area history"),
                                        minClusterKeyEntryBytes, "microcrack-area history");
    if (ar.isStore()) {
        for (auto it = map.begin(); it != map.end(); ++it) {
            ClusterKey key = it.key()->key();
            ar.archiveInt32(key.wellIndex);
            ar.archiveInt32(key.segmentIndex);
            ar.archiveInt32(key.clusterIndex);
            ar.archiveDoubleVector(it.value());
        }
        return;
    }
    map.clear();
    if (count > 0 && wells_.clusters.empty()) throw Exception("Failure restoring Microcrack Area History data!");
    for (int32_t i = 0; i < count; ++i) {
        ClusterKey key;
        ar.archiveInt32(key.wellIndex);
        ar.archiveInt32(key.segmentIndex);
        ar.archiveInt32(key.clusterIndex);
        QVector<double> samples;
        ar.archiveDoubleVector(samples);
        const Clust* found = nullptr;
        for (const Clust* cluster : wells_.clusters)
            if (cluster && run_.modelData && cluster->matchesKey(key, *run_.modelData)) {
                found = cluster;
                break;
            }
        if (!found) throw Exception("Failure restoring Microcrack Area History data!");
        map.insert(found, samples);
    }
}

} // namespace morvellattice
