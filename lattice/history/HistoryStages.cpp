// The history entry points of the model build and of carrying a model over
// onto a rebuilt lattice.

#include "assembly/ModelBuildStages.h"
#include "assembly/ModelTransferStages.h"

#include "history/HistContainer.h"
#include "history/ModelHistories.h"
#include "history/NodeHistories.h"

#include <memory>

namespace morvellattice {
namespace history {

void addTimeHistory(HistContainer& container, Global& global) {
    // Unlike the other histories added here, this one is switched on at once; TimeHist::value
    // yields 0 while inactive.
    auto* time = new TimeHist(&global);
    time->setActive(true);
    container.addHistory(time);
}

void addNodeHistory(HistContainer& container, NodeHistoryKind kind, int32_t classCode, ILattice& lattice,
                    int64_t node) {
    // Holds the new history until it is handed over, so an exception from setNode frees it.
    std::unique_ptr<NodeHist> h;
    switch (kind) {
    case NodeHistoryKind::Velocity:
        h = std::make_unique<VelHist>(classCode, &lattice);
        break;
    case NodeHistoryKind::Displacement:
        h = std::make_unique<DispHist>(classCode, &lattice);
        break;
    case NodeHistoryKind::TotalDisplacement:
        h = std::make_unique<TotalDispHist>(classCode, &lattice);
        break;
    }
    // The node is set before the container receives the history, so the container never gets one
    // without its node.
    h->setNode(node);
    container.addHistory(h.release());
}

// The placeholder is an ordinary crack-count history bound to the model; nothing here sets its
// active flag.
void addPlaceholder(HistContainer& container, Global& global) { container.addHistory(new CracksHist(&global)); }

void attachAll(HistContainer& container, Global& global) { container.attachAll(&global); }

} // namespace history
} // namespace morvellattice
