#pragma once
// The key by which histories and the state file name a perforation cluster:
// (well, segment, cluster) indices, all 0-based; -1 while unset. The
// printable index "w-s-c" shows the same numbers 1-based.

#include <cstdint>
#include <tuple>

namespace morvellattice {

struct ClusterKey {
    int32_t wellIndex = -1;
    int32_t segmentIndex = -1;
    int32_t clusterIndex = -1;

    friend bool operator==(const ClusterKey& a, const ClusterKey& b) {
        return a.wellIndex == b.wellIndex && a.segmentIndex == b.segmentIndex && a.clusterIndex == b.clusterIndex;
    }
    friend bool operator!=(const ClusterKey& a, const ClusterKey& b) { return !(a == b); }
    friend bool operator<(const ClusterKey& a, const ClusterKey& b) {
        return std::tie(a.wellIndex, a.segmentIndex, a.clusterIndex) <
               std::tie(b.wellIndex, b.segmentIndex, b.clusterIndex);
    }
};

} // namespace morvellattice
