#pragma once
// What a node's saved record reads of the cluster it links to. Clusters
// belong to the fluid network above this folder; the function is defined
// with them (fluid/Clust.cpp).

#include <cstdint>

namespace morvellattice {

class Clust;

// The cluster's 1-based id.
int32_t linkedClusterId(const Clust& cluster);

} // namespace morvellattice
