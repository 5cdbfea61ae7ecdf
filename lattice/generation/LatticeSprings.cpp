// Springs of the base lattice: one between every two nodes closer than the
// spring search radius.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/ISpringModel.h"
#include "core/SpringModelLookup.h"
#include "cycle/LatticeInterface.h"
#include "generation/NodeBucket.h"
#include "generation/SpringBucket.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

namespace {
constexpr int candidateCapacity = 1000;
constexpr double coincidenceDistance = 1e-10; // m
} // namespace

// Walks the nodes in index order, takes each node's neighbours from the node cells and appends a
// spring for each accepted pair; the spring cells are filled once the list is complete. An
// exception inside the loop leaves the springs appended so far in the store.
void Lattice::addLatticeSprings() {
    const Global* global = Global::instance();
    if (!global) throw Exception("Spring generation needs a model");
    if (!stores_.nodeCells) throw Exception("Spring generation needs the node cell space to be set up first");

    progress(run_.output, -1, QStringLiteral("Making lattice array: Adding springs between lattice nodes .. "));

    const double radius = global->geometry().resolution * global->springModel().springSearchFactor;
    stats_.nextSpringId = 1;
    // Stays null without model data or when the lookup finds nothing; the springs are then made
    // without a model or state.
    ISpringModel* model = run_.modelData ? SpringModelLookup::find(run_.modelData->springModel) : nullptr;

    // Positions and excavation marks side by side: the search reads them
    // for about a hundred candidates per node.
    const NodeBucket& cells = *stores_.nodeCells.get();
    const int64_t count = int64_t(stores_.nodes.size());
    std::vector<DVect3> position(static_cast<size_t>(count));
    std::vector<uint8_t> excavated(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        position[size_t(i)] = stores_.nodes[size_t(i)]->pos();
        excavated[size_t(i)] = stores_.nodes[size_t(i)]->hasState(Node::Excavated) ? 1 : 0;
    }
    const DVect3* p = position.data();
    const uint8_t* dug = excavated.data();
    int candidates[candidateCapacity];
    int32_t lastPercent = 0;

    for (int64_t a = 0; a < count; ++a) {
        // Integer division keeps polling and output to at most 100 rounds: with 250 nodes, a = 0
        // and 1 give 0 and a = 2 gives 300 / 250 = 1, the first report.
        const int32_t percent = int32_t((100 * (a + 1)) / count);
        if (percent > lastPercent) {
            if (!LatticeInterface::pollGuiEvents()) throw InterruptException("Cancel by user!");
            progress(run_.output, percent, QString());
            lastPercent = percent;
        }

        const DVect3& pa = p[a];
        const int found = cells.findNodesInRange(stores_.nodes, -1.0, pa, radius, candidates, candidateCapacity);
        // A full buffer may have cut the search short, so 1000 hits already count as failure and
        // 999 is the most accepted.
        if (found > candidateCapacity - 1) throw Exception("A model corruption has occurred!");

        for (int c = 0; c < found; ++c) {
            const int64_t b = candidates[c];
            // Pair (3, 7) is made at a = 3 and skipped at a = 7. Equality drops the node itself,
            // whose zero distance would otherwise throw as coincident.
            if (b <= a) continue; // each pair once, from its lower index
            // Must come before b indexes the position and excavation arrays.
            if (b >= count) throw Exception("A model corruption has occurred!");
            // d = |p_b - p_a|; coincidence is tested before anything else
            const double d = (p[b] - pa).mag();
            if (d < coincidenceDistance) throw Exception("Coincident nodes!");
            // The bound is strict, so a pair exactly at the radius gets no spring; the negated
            // test also drops a NaN distance.
            if (!(d < radius)) continue;
            // One excavated end is enough to rule the spring out.
            if (dug[a] | dug[b]) continue;

            SpringML* spring = new SpringML;
            spring->id_ = stats_.nextSpringId++;
            spring->setEnd1(a);
            spring->setEnd2(b);
            if (model) {
                spring->setSpringModel(model);
                // The model is shared by the springs, while the state is created anew for each
                // one.
                spring->setModelState(model->createSpringState());
            }
            stores_.springs.push_back(spring);
        }
    }
    stores_.springs.resetChunks();

    if (!stores_.springCells) stores_.springCells.reset(new SpringBucket);
    stores_.springCells.get()->fill(stores_.springs, cells, stores_.nodes, radius, true);
    progress(run_.output, 101, QString());
}

} // namespace morvellattice
