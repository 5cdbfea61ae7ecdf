/*
 * Collects faults as text instead of stopping at the first one, so a single call shows how far the
 * damage reaches. Springs are gathered first, then fluid joints and pipes, since the three address
 * sets filled there are what the later checks look references up in. Joints and springs are
 * compared from both sides, because either side alone could hold a link the other has lost. The
 * order of the blocks therefore matters: a check moved above the loop that fills its set would
 * report sound elements as unlisted.
 */
#pragma once
// The lattice's own bookkeeping checked as a whole: every spring's nodes
// exist and its id is its position, every fluid joint sits on a listed
// spring that points back at it and is numbered by its position, every pipe
// joins listed joints that hold it, and every cluster, liner record,
// acoustic-emission event, history, spring neighbourhood, zone and the
// spring cell space refer only to listed elements; the counts agree. Returns one line per fault, empty for
// a consistent lattice.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/SpringBucket.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "core/SpringNeighbourhood.h"
#include "events/AE.h"
#include "events/AEContainer.h"
#include "events/AESlipJoint.h"
#include "events/AETensionEvent.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/Pipe.h"
#include "history/FlowRateHist.h"
#include "history/HistContainer.h"
#include "history/SpringHistories.h"
#include "zones/Grid.h"
#include "zones/ZoneExport.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace consistency {

// idsArePositions: every spring's id is its position (after a removal).
inline std::vector<std::string> latticeFaults(const morvellattice::Global& g, bool idsArePositions = true) {
    using namespace morvellattice;
    // Faults keep the order in which the checks run, so the first line is often the cause and
    // later ones its consequences: one spring dropped from the list may also show up under its
    // joint, its cluster and its zone.
    std::vector<std::string> faults;
    // The number after the text is whatever finds the culprit: a position, an id, a code or a
    // total. A counter of 7 that is wrong reads "spring counter 7".
    const auto fault = [&](const std::string& what, int64_t n) { faults.push_back(what + " " + std::to_string(n)); };
    const Lattice& lattice = *g.L();

    // Keyed by ISpring because clusters and zones hold springs through that base; SpringML
    // pointers convert to it on insert and on lookup, so both sides compare the same address.
    std::unordered_set<const ISpring*> springs;
    for (size_t i = 0; i < lattice.springs().size(); ++i) {
        const SpringML* s = lattice.springs()[i];
        if (!s) {
            fault("null spring at", int64_t(i));
            continue;
        }
        springs.insert(s);
        if (idsArePositions && s->id_ != int64_t(i)) fault("spring id differs from its position", int64_t(i));
        // Node ends count from zero, so with 8 nodes 0 to 7 are valid and an end of 8 is already
        // outside.
        if (s->end1() < 0 || s->end2() < 0 || s->end1() >= lattice.nodeCount() || s->end2() >= lattice.nodeCount())
            fault("spring end outside the nodes", s->id_);
    }
    // Ids 0 to n - 1 leave n as the next free one: three springs need a counter of 3. Where ids
    // need not equal positions, neither this nor the id check above applies.
    if (idsArePositions && lattice.statistics().nextSpringId != int32_t(lattice.springs().size()))
        fault("spring counter", lattice.statistics().nextSpringId);

    // Both sets stay empty when there is no fluid network, and then any joint or pipe still
    // referred to by a spring, cluster or history counts as a fault.
    std::unordered_set<const IFJoint*> joints;
    std::unordered_set<const Pipe*> pipes;
    if (const FluidJoint* network = g.fluidNetwork()) {
        for (size_t i = 0; i < network->joints().size(); ++i) {
            const FJoint* j = network->joints()[i];
            joints.insert(j);
            if (j->seq_ != int64_t(i)) fault("fluid joint number differs from its position", int64_t(i));
            // The joint's spring is asked for its fluid element only after it has been found in
            // the list, so a stale pointer is reported and not followed.
            if (!j->spring_ || !springs.count(j->spring_))
                fault("fluid joint without listed spring", int64_t(i));
            else if (j->spring_->getFluidElement() != j)
                fault("spring does not point back at its fluid joint", int64_t(i));
        }
        // Runs after the joint loop because both ends are looked up among all joints. The ends'
        // pipe sets are opened only once both ends are listed.
        for (const Pipe* p : network->pipes()) {
            pipes.insert(p);
            if (!joints.count(p->fjoint1_) || !joints.count(p->fjoint2_))
                fault("pipe end not listed", p->seq_);
            else if (!p->fjoint1_->pipes().count(const_cast<Pipe*>(p)) ||
                     !p->fjoint2_->pipes().count(const_cast<Pipe*>(p)))
                fault("pipe missing from its ends' sets", p->seq_);
        }
        // Needs a second pass over the joints, as the pipe set is complete only after the loop
        // above.
        for (const FJoint* j : network->joints()) {
            for (const Pipe* p : j->pipes())
                if (!pipes.count(p)) fault("joint holds an unlisted pipe", j->seq_);
            // A joint may have no upstream joint; null is accepted here.
            if (j->upstream_ && !joints.count(j->upstream_)) fault("upstream joint not listed", j->seq_);
        }
        for (const FJoint* j : network->sink_.joints)
            if (!joints.count(j)) fault("sink joint not listed", 0);
    }
    // The reverse of the joint loop: that one starts from listed joints, this one finds a spring
    // that still holds a joint the network has dropped.
    for (const SpringML* s : lattice.springs()) {
        if (s->getFluidElement() && !joints.count(s->getFluidElement()))
            fault("spring's fluid joint not listed", s->id_);
        if (const SpringNeighbourhood* hood = s->neighbourhood())
            for (size_t k = 0; k < hood->size(); ++k)
                for (const SpringML* t : hood->entry(k).springs)
                    if (!springs.count(t)) fault("neighbourhood lists an unlisted spring", s->id_);
    }

    // Clusters keep springs and joints in separate sets for inside and crossing elements, plus a
    // set of path joints; a removal has to clear an element from each of them.
    for (const Clust* c : lattice.clusters()) {
        for (const ISpring* s : c->springsIn_)
            if (!springs.count(s)) fault("cluster inside spring not listed", c->id_);
        for (const ISpring* s : c->springsIntersect_)
            if (!springs.count(s)) fault("cluster crossing spring not listed", c->id_);
        for (const IFJoint* j : c->fJointsIn_)
            if (!joints.count(j)) fault("cluster inside joint not listed", c->id_);
        for (const IFJoint* j : c->fJointsInOut_)
            if (!joints.count(j)) fault("cluster crossing joint not listed", c->id_);
        for (const FJoint* j : c->fluidJointSet_)
            if (!joints.count(j)) fault("cluster path joint not listed", c->id_);
    }
    for (const Borehole* b : lattice.wells().boreholes)
        for (const Borehole::LinerRecord& r : b->linerRecords_) {
            for (const SpringML* s : r.innerSprings)
                if (!springs.count(s)) fault("liner spring not listed", b->id_);
            for (const SpringML* s : r.intersectingSprings)
                if (!springs.count(s)) fault("liner wall spring not listed", b->id_);
        }
    for (const AETensionEvent* e : lattice.acousticEmission().tensionEvents_)
        for (const SpringML* s : e->springs_)
            if (!springs.count(s)) fault("tension event spring not listed", 0);
    for (const AESlipJoint* e : lattice.acousticEmission().slipEvents_)
        for (const SpringML* s : e->springs_)
            if (!springs.count(s)) fault("slip event spring not listed", 0);
    // Walks with iterators because the key, not the event stored under it, is under test. The mark
    // on the spring is read only when the key is listed.
    for (auto it = lattice.acousticEmission().slipEventOfSpring_.begin();
         it != lattice.acousticEmission().slipEventOfSpring_.end(); ++it)
        if (!springs.count(it.key()))
            fault("slip-event map key not listed", 0);
        else if (!it.key()->slipMapped())
            fault("slip-event map key without its mark", it.key()->id_);
    // Histories form a linked list. The casts pick out the two kinds tied to a spring or a pipe,
    // and one with a null target passes.
    if (const HistContainer* h = g.histories())
        for (const Hist_base* x = h->firstHistory(); x; x = x->next()) {
            if (const auto* s = dynamic_cast<const SpringHist*>(x))
                if (s->spring() && !springs.count(s->spring())) fault("history spring not listed", x->code());
            if (const auto* f = dynamic_cast<const FlowRateHist*>(x))
                if (f->pipe() && !pipes.count(f->pipe())) fault("history pipe not listed", x->code());
        }
    for (const auto& r : lattice.failures().failureLatencyList.records)
        if (!springs.count(r.spring)) fault("latency spring not listed", 0);
    {
        // The zone grid has no const access.
        const Grid& grid = const_cast<Global&>(g).zoneGrid();
        // Zones hold nodes by address, so the set takes the addresses the lattice gives now; a
        // zone still pointing into earlier node storage is reported.
        std::unordered_set<const INode*> nodes;
        for (int64_t i = 0; i < lattice.nodeCount(); ++i)
            nodes.insert(&lattice.nodeAt(i));
        for (int32_t z = 0; z < grid.zoneCount(); ++z) {
            const ZoneExport* zone = grid.zoneExport(z);
            for (const ISpring* s : zone->springs())
                if (!springs.count(s)) fault("zone spring not listed", z);
            for (const INode* n : zone->nodes())
                if (!nodes.count(n)) fault("zone node not listed", z);
        }
    }
    if (const SpringBucket* cells = lattice.springCells()) {
        // The total finds what the lookup cannot, a spring absent from the cells: 10 springs with
        // one left out count 9.
        size_t inCells = 0;
        for (int32_t c = 0; c < cells->cellCount(); ++c)
            for (const Spring* s : cells->cell(c)) {
                ++inCells;
                // The cast goes down to SpringML and up again to ISpring so that the address
                // compared is the one the set stored. It relies on the cells holding SpringML
                // objects.
                if (!springs.count(static_cast<const ISpring*>(static_cast<const SpringML*>(s))))
                    fault("spring cell holds an unlisted spring", s->id_);
            }
        if (inCells != lattice.springs().size()) fault("springs in the cell space", int64_t(inCells));
    }
    return faults;
}

} // namespace consistency
