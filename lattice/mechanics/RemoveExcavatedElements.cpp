// Excavation and core removal, first half: the springs of the removed
// volume, the fluid joints on them and the pipes that touch those joints
// leave the lattice and the fluid network, the new wall is sealed and the
// spring cell space refilled. rebuildAfterExcavation follows at once.

#include "mechanics/Excavation.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "history/HistContainer.h"
#include "mechanics/ElementRemoval.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace morvellattice {

namespace {

constexpr uint64_t excavated = Node::bit(Node::Excavated);
constexpr uint64_t impermeableArea = Node::bit(Node::ImpermeableArea);
constexpr size_t eventInterval = 10000;

using removal::Phase;

// The removed sets hold interface pointers. Insertion here goes through this one conversion,
// because a base pointer may have another address than the derived object.
const ISpring* key(const SpringML* s) { return static_cast<const ISpring*>(s); }
const IFJoint* key(const FJoint* j) { return static_cast<const IFJoint*>(j); }

// Lowers a node's intact count by one, never below 0.
void lowerIntactCount(Node& node) {
    // A failed exchange loads the present count into c, so the loop tries again with the new
    // value. It ends when the exchange succeeds or the count has reached 0, which leaves a node at
    // 0 unchanged.
    int32_t* count = &node.connectionCount();
    int32_t c = __atomic_load_n(count, __ATOMIC_RELAXED);
    while (c > 0 && !__atomic_compare_exchange_n(count, &c, c - 1, false, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
    }
}

// Lists the springs of each node in one flat array; those of node n lie from offsets[n] up to, not
// including, offsets[n + 1]. For 3 nodes and springs (0,1) and (1,2) the counting gives offsets
// {0,1,2,1} and the running sum {0,1,3,4}, so node 1 owns slots 1 and 2. End indices are not
// checked here; the caller must have done so.
void buildNodeSpringMap(NodeSpringMap& map, const SpringList& springs, size_t nodeCount, Phase& phase) {
    map.offsets.assign(nodeCount + 1, 0);
    for (const SpringML* s : springs) {
        if (!s) continue;
        ++map.offsets[size_t(s->end1()) + 1];
        ++map.offsets[size_t(s->end2()) + 1];
    }
    for (size_t i = 0; i < nodeCount; ++i)
        map.offsets[i + 1] += map.offsets[i];
    map.springs.assign(size_t(map.offsets[nodeCount]), nullptr);
    // The next free slot of each node. It is a copy because offsets must keep the starts; the last
    // offset is left out, being the total and not a start.
    std::vector<int64_t> cursor(map.offsets.begin(), map.offsets.end() - 1);
    const size_t total = springs.size();
    for (size_t i = 0; i < total; ++i) {
        phase.update(i, total);
        SpringML* s = springs[i];
        if (!s) continue;
        map.springs[size_t(cursor[size_t(s->end1())]++)] = s;
        map.springs[size_t(cursor[size_t(s->end2())]++)] = s;
    }
}

} // namespace

// Seals the joints on all springs that meet at node, not just the joint of spring itself, and
// marks both ends of those springs as impermeable. It reaches them through map, so map must still
// match the spring list.
void Excavation::markImpermeableAroundNode(NodeArray& nodes, const NodeSpringMap& map, const SpringML& spring,
                                           int64_t node, int32_t& counter) const {
    // A spring with both ends excavated lies inside the removed volume and does not touch the
    // wall.
    if ((nodes[size_t(spring.end1())]->state() & excavated) && (nodes[size_t(spring.end2())]->state() & excavated))
        return;
    if (node < 0 || size_t(node) >= map.nodeCount()) return;
    for (int64_t k = map.offsets[size_t(node)]; k < map.offsets[size_t(node) + 1]; ++k) {
        SpringML* s = map.springs[size_t(k)];
        FJoint* joint = s->getFluidElement();
        if (!joint) continue;
        // The wall holds its fluid at zero pressure.
        joint->pressureFree_ = false;
        joint->pressure_ = 0.0;
        nodes[size_t(s->end1())]->state() |= impermeableArea;
        nodes[size_t(s->end2())]->state() |= impermeableArea;
        // Counts visits, not distinct joints: two removed springs that share an excavated node
        // both run over the same joints.
        ++counter;
    }
}

// The choice of springs is made in step 2 on the unchanged list and carried out in step 3, as the
// wall marking needs the doomed springs and their joints alive. The two sets are added to and not
// cleared, so a caller can collect over several calls.
void Excavation::removeExcavatedElements(Lattice& lattice, const Global* model, FluidJoint* network,
                                         HistContainer* histories, bool coreMode, RemovedSprings& removedSprings,
                                         RemovedFluidJoints& removedFluidJoints) const {
    const char* op = "Lattice::removeExcavatedElements";
    if (!model) throw Exception("%1 needs a current model", op);
    if (!lattice.nodeCells()) throw Exception("%1 needs the node cell space", op);
    const size_t nodeCount = lattice.nodeArray().size();
    const size_t springCount = lattice.springs().size();
    // Every end index is checked before anything changes.
    for (const SpringML* s : lattice.springs())
        if (s && (s->end1() < 0 || s->end2() < 0 || size_t(s->end1()) >= nodeCount || size_t(s->end2()) >= nodeCount ||
                  !lattice.nodeArray()[size_t(s->end1())] || !lattice.nodeArray()[size_t(s->end2())]))
            throw Exception("%1: spring %2 names an end node outside the lattice (%3, %4 of %5 nodes)", op, s->id_,
                            s->end1(), s->end2(), int64_t(nodeCount));

    // In core mode the CORE flag set by the caller decides. Otherwise one excavated end is enough,
    // so the springs that cross the wall go as well as those inside.
    const auto selected = [&](const SpringML& s) {
        if (coreMode) return s.hasFlag(Spring::CORE);
        return ((lattice.nodeArray()[size_t(s.end1())]->state() | lattice.nodeArray()[size_t(s.end2())]->state()) &
                excavated) != 0;
    };

    // 1. The springs of every node.
    NodeSpringMap map;
    {
        Phase phase(lattice.runSettings().output, "Preparing to remove springs and fluid nodes.", lattice.runControl());
        // The map holds plain pointers to the springs. It is read in step 2 and must not be used
        // once step 3 has deleted some of them.
        buildNodeSpringMap(map, lattice.springs(), nodeCount, phase);
        phase.close();
    }

    // 2. The wall around the removed volume, and the intact counts of the
    // removed springs' ends.
    std::vector<uint8_t> removing(springCount, 0);
    {
        Phase phase(lattice.runSettings().output, "Excavation: Marking fluid nodes that will be deleted.",
                    lattice.runControl());
        int32_t kept = 0;
        int32_t walls = 0;
        for (size_t i = 0; i < springCount; ++i) {
            if (i % eventInterval == 0) lattice.runControl().pollEvents();
            phase.update(i, springCount);
            SpringML* s = lattice.springs()[i];
            if (!s) continue;
            if (!selected(*s)) {
                ++kept;
                continue;
            }
            // Indexed by position in the spring list, which therefore must not be reordered before
            // step 3 has read it.
            removing[i] = 1;
            Node& a = *lattice.nodeArray()[size_t(s->end1())];
            Node& b = *lattice.nodeArray()[size_t(s->end2())];
            // Sealing goes by the node's Excavated bit, in core mode too; the CORE flag of the
            // spring plays no part here.
            if (a.state() & excavated) markImpermeableAroundNode(lattice.nodeArray(), map, *s, s->end1(), walls);
            if (b.state() & excavated) markImpermeableAroundNode(lattice.nodeArray(), map, *s, s->end2(), walls);
            // Must happen while the spring still exists. A spring that did not count as intact
            // added nothing to its ends, so lowering for it would make them look looser than they
            // are.
            if (Lattice::countsAsIntact(*s)) {
                lowerIntactCount(a);
                lowerIntactCount(b);
            }
        }
        // Step 3 numbers the survivors from 0, so their count is the first free id: of 10 springs
        // with 3 selected, 7 stay with ids 0 to 6 and the next id is 7. Null entries count as
        // neither.
        lattice.statistics().nextSpringId = kept;
        phase.close();
    }

    // 3. The springs. Deletion waits until nothing compares against them.
    std::vector<SpringML*> keptSprings;
    std::vector<SpringML*> doomedSprings;
    {
        Phase phase(lattice.runSettings().output, "Excavation: Removing springs.", lattice.runControl());
        keptSprings.reserve(springCount);
        for (size_t i = 0; i < springCount; ++i) {
            phase.update(i, springCount);
            SpringML* s = lattice.springs()[i];
            if (!s) continue;
            if (removing[i]) {
                // The joint has to be noted before its spring is deleted; steps 5 and 6 find the
                // joints to delete through this set.
                if (s->getFluidElement()) removedFluidJoints.insert(key(s->getFluidElement()));
                removedSprings.insert(key(s));
                doomedSprings.push_back(s);
                continue;
            }
            // In core mode a surviving liner spring gives up its joint. The pointer is cleared
            // here because the joint itself is deleted in steps 5 and 6, and the spring would
            // otherwise keep pointing at it.
            if (coreMode && s->hasFlag(Spring::LINER_SPRING) && s->getFluidElement()) {
                removedFluidJoints.insert(key(s->getFluidElement()));
                s->setFluidElement(nullptr);
                s->setJointProp(nullptr);
            }
            // Neighbourhoods list springs that may be gone.
            s->dropNeighbourhood();
            // Taken before the push, so the id equals the spring's position in the new list.
            s->id_ = int64_t(keptSprings.size());
            keptSprings.push_back(s);
        }
        // A fluid joint whose spring goes goes with it, also when the spring
        // no longer points at it.
        if (!doomedSprings.empty()) removal::addJointsOfRemovedSprings(network, removedSprings, removedFluidJoints);
        // Failures, clusters and histories must let go of the springs before the delete below.
        // After it the entries of removedSprings are bare addresses, which may be compared but not
        // followed.
        removal::dropSpringReferences(lattice.failures(), lattice.perforationClusters(), histories, removedSprings);
        for (SpringML* s : doomedSprings)
            delete s;

        lattice.springs().clear();
        lattice.springs().reserve(keptSprings.size());
        for (size_t i = 0; i < keptSprings.size(); ++i) {
            phase.update(i, keptSprings.size());
            lattice.springs().push_back(keptSprings[i]);
        }
        lattice.springs().resetChunks();
        // Relies on the ids given above, which run without gaps from 0 to the count minus 1.
        lattice.indexSpringsById(int(keptSprings.size()));
        phase.close();
        lattice.runControl().pollEvents();
    }

    // 4. The liner records.
    {
        Phase phase(lattice.runSettings().output, "Excavation: Removing springs inside liners.", lattice.runControl());
        removal::dropLinerSprings(lattice.wells(), removedSprings, &phase);
        phase.close();
        lattice.runControl().pollEvents();
    }

    // 5 and 6. Pipes and fluid joints.
    if (network)
        removal::deleteFluidElements(*network, histories, removedFluidJoints, lattice.runSettings().output,
                                     "Excavation: Removing pipes.", "Excavation: Removing fluid nodes.",
                                     lattice.runControl());

    // 7. The spring cell space. A cancel is not acted on here: the caller
    // finishes the rebuild first and then ends the run.
    {
        Phase phase(lattice.runSettings().output, "Excavation: Recreating spring cell space", lattice.runControl());
        // A lattice without a spring cell space gets one here, so it exists after the first call.
        if (!lattice.springCells()) lattice.springCellsSlot().reset(new SpringBucket);
        SpringBucket& cells = *lattice.springCells();
        cells.clear();
        // The empty list means that fill enters no springs; the loop below inserts the survivors.
        // The margin is resolution times search factor, for example 0.5 m x 1.5 = 0.75 m.
        cells.fill(std::vector<Spring*>(), *lattice.nodeCells(), lattice.nodeArray(),
                   model->geometry().resolution * model->springModel().springSearchFactor, true, lattice.runControl());
        for (size_t i = 0; i < lattice.springs().size(); ++i) {
            if (i % eventInterval == 0) lattice.runControl().pollEvents();
            cells.insert(lattice.springs()[i], lattice.nodeArray());
        }
    }
}

} // namespace morvellattice
