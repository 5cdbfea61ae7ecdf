// Items 26 to 28 of the lattice section: sample vectors keyed by the
// cluster's (borehole, stage, cluster) indices.

#include "assembly/LatticeRunSettings.h"
#include "assembly/LatticeWells.h"
#include "core/Archive.h"
#include "cycle/LatticeSection.h"
#include "cycle/LatticeSectionChecks.h"
#include "fluid/Clust.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <vector>

namespace morvellattice {

using namespace latticesection;

// Saves or restores the sample vectors of a map keyed by cluster pointers. Since a pointer means
// nothing in another run, each entry is stored as the cluster's three indices followed by its
// samples, and on restore the indices are matched against the wells' cluster list, which must
// therefore be filled beforehand.
void LatticeSection::archiveMicrocrackAreaHistory(const LatticeWells& wells, const LatticeRunSettings& run, Archive& ar,
                                                  QMap<const Clust*, QVector<double>>& map) const {
    // In the order of the lattice's cluster list: the map's own order
    // follows where the clusters lie in memory, which a restored model
    // does not repeat.
    std::vector<const Clust*> stored;
    if (ar.isStore())
        for (const Clust* cluster : wells.clusters)
            if (cluster && map.contains(cluster)) stored.push_back(cluster);
    // With 3 map entries of which 2 are in the cluster list, 2 != 3 stops the save before this
    // item writes its count.
    if (ar.isStore() && stored.size() != size_t(map.size()))
        throw Exception("Unable to save the microcrack-area history: it holds a cluster that is not the lattice's");
    // On restore the collected list is empty, so the count passed in is 0 and the loop below runs
    // on the returned one.
    const int32_t count = restoredCount(ar, storedCount(stored.size(), "microcrack-area history"),
                                        minClusterKeyEntryBytes, "microcrack-area history");
    if (ar.isStore()) {
        for (const Clust* cluster : stored) {
            ClusterKey key = cluster->key();
            ar.archiveInt32(key.wellIndex);
            ar.archiveInt32(key.segmentIndex);
            ar.archiveInt32(key.clusterIndex);
            ar.archiveDoubleVector(map[cluster]);
        }
        return;
    }
    // Earlier entries go even when the count is 0; a throw further down leaves the map partly
    // filled.
    map.clear();
    if (count > 0 && wells.clusters.empty()) throw Exception("Failure restoring Microcrack Area History data!");
    for (int32_t i = 0; i < count; ++i) {
        ClusterKey key;
        ar.archiveInt32(key.wellIndex);
        ar.archiveInt32(key.segmentIndex);
        ar.archiveInt32(key.clusterIndex);
        QVector<double> samples;
        ar.archiveDoubleVector(samples);
        const Clust* found = nullptr;
        // The first match wins, and without model data no cluster can match, so any entry then
        // fails the restore.
        for (const Clust* cluster : wells.clusters)
            if (cluster && run.modelData && cluster->matchesKey(key, *run.modelData)) {
                found = cluster;
                break;
            }
        if (!found) throw Exception("Failure restoring Microcrack Area History data!");
        // If two entries resolve to the same cluster, the later samples replace the earlier.
        map.insert(found, samples);
    }
}

} // namespace morvellattice
