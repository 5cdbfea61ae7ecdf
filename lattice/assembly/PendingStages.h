#pragma once
// The operations that still wait for a subsystem this build does not
// contain, one entry per waiting stage with the subsystem it waits for.
// A site that must refuse names its entry: notAvailable(PendingStage)
// (assembly/NotAvailable.h) raises "<operation> is not available in this
// build", StageUnavailable(PendingStage) (assembly/ModelBuildStages.h) adds
// " (<subsystem>)". The change that builds a subsystem deletes its entries
// here and their sites.

#include <cstddef>

namespace morvellattice {

namespace pendingsubsystem {
constexpr const char* mechanics = "mechanics";
constexpr const char* decomposition = "domain decomposition";
constexpr const char* subLattice = "sub-lattice";
} // namespace pendingsubsystem

enum class PendingStage {
    // Mechanics: ILattice operations not built yet.
    // Domain decomposition.
    SplitSubLatticeSave,
    SplitSubLatticeRestore,
    Count
};

struct PendingEntry {
    PendingStage stage;
    const char* operation;
    const char* subsystem;
};

// In the order of PendingStage.
constexpr PendingEntry pendingEntries[] = {
    {PendingStage::SplitSubLatticeSave, "Saving the sub-lattice grid of a run split over processes",
     pendingsubsystem::decomposition},
    {PendingStage::SplitSubLatticeRestore, "Restoring the sub-lattice grid in a run split over processes",
     pendingsubsystem::decomposition},
};

constexpr bool pendingEntriesInOrder() {
    for (size_t i = 0; i < sizeof(pendingEntries) / sizeof(pendingEntries[0]); ++i)
        if (static_cast<size_t>(pendingEntries[i].stage) != i) return false;
    return sizeof(pendingEntries) / sizeof(pendingEntries[0]) == static_cast<size_t>(PendingStage::Count);
}
static_assert(pendingEntriesInOrder(), "pendingEntries must hold one entry per PendingStage, in its order");

constexpr const PendingEntry& pendingEntry(PendingStage stage) { return pendingEntries[static_cast<size_t>(stage)]; }

} // namespace morvellattice
