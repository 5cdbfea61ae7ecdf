/*
 * Keeps only the springs classified as kind 1 or 2, turns them into global ids and leaves
 * gathering and writing to storeGatheredIdList, which asks a callback for each id's saved number.
 */
#include "fluid/SplitSpringList.h"

#include "core/GatheredIdList.h"
#include "core/IMPIDomain.h"
#include "core/SpringML.h"

namespace morvellattice {

void storeSplitSpringList(Archive& ar, const SavedSpringIds& savedSpringIds, const morvelxd::IMPIDomain& domain,
                          const std::vector<const SpringML*>& springs, const char* what) {
    // Null and other springs are skipped, so the reserve is an upper bound.
    std::vector<int64_t> ids;
    ids.reserve(springs.size());
    for (const SpringML* spring : springs) {
        if (!spring) continue;
        const int32_t kind = domain.classifySpring(*spring, nullptr, nullptr);
        if (kind == 1 || kind == 2) ids.push_back(domain.globalSpringId(spring->id_));
    }
    const SavedSpringIds& saved = savedSpringIds;
    storeGatheredIdList(
        ar, ids, [&saved](int64_t g) { return saved.value(g, -1); }, ListCount::Int32, what);
}

} // namespace morvellattice
