#pragma once
// The placement of the histories a model description defines: each at its
// fluid element, pipe, spring or zone, or bound to its cluster or stage.

#include <cstdint>

namespace morvellattice {

class Global;
class History;
class ModelData;

class HistoryPlacement {
public:
    // Global::createHistory: the history of definition index (types 7 to 77,
    // other types return at once), placed at its fluid element, pipe,
    // spring, zone, cluster or stage of global and added to its container;
    // the placement, or why the history will not be recorded, goes to the
    // kernel output. Some types add nothing (HistoryPlacement.cpp).
    static void createHistory(Global& global, uint32_t index, const History& definition, ModelData& model);
};

} // namespace morvellattice
