// The shrink of a built or restored model to this rank's process box.
#include "decomposition/MPIDomainSimple.h"
#include "decomposition/Retained.h"

#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/NodeSB.h"
#include "core/SpringList.h"
#include "core/SpringML.h"
#include "core/SpringSB.h"
#include "sublattice/Face.h"
#include "sublattice/GridSB.h"
#include "sublattice/ZoneSB.h"

#include "gorsk/Exception.h"

#include <QStringList>

#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>
#include <mpi.h>
#include <set>
#include <stdexcept>
#include <vector>

namespace morvelxd {

namespace {

// A node of state bit 30, 40, 42 or 43 is kept by its own rank even when no
// spring of the rank ends in it.
constexpr uint64_t keptNodeBits = morvellattice::Node::bit(30) | morvellattice::Node::bit(40) |
                                  morvellattice::Node::bit(42) | morvellattice::Node::bit(43);

// Turns a failed MPI call into an Exception that names the domain, the call and the rank. A code
// other than MPI_SUCCESS gets here only if the communicator's error handler returns; MPI's default
// handler aborts the job inside the call.
void throwOnFailure(int code, const char* call, const QString& name, int32_t rank) {
    if (code == MPI_SUCCESS) return;
    char text[MPI_MAX_ERROR_STRING] = {};
    int length = 0;
    // If even the error text cannot be fetched, the exception is still thrown, with an empty
    // reason.
    if (MPI_Error_string(code, text, &length) != MPI_SUCCESS) length = 0;
    throw Exception("%1 :error:  %2 of the shrink failed on rank %3: %4", name, call, rank,
                    QString::fromLatin1(text, length));
}

} // namespace

// Integer percentage by which total exceeds real, cut toward zero: 1050 over 1000 gives 50 * 100 /
// 1000 = 5, while 1005 over 1000 gives 0. A total below real gives a negative or zero result. A
// real count of 0 returns 0 instead of dividing by it.
int64_t MPIDomainSimple::percentBeyond(int64_t total, int64_t real) {
    return real == 0 ? 0 : (total - real) * 100 / real;
}

// Runs the checks on this rank, then lets all ranks agree on the outcome before any goes on. A
// rank that threw at once would leave the others waiting in their next collective call, so its
// exception is held until the flags are exchanged. Collective: every rank must call it at the same
// point.
void MPIDomainSimple::checkOnEveryRank(const std::function<void()>& checks) const {
    std::exception_ptr refusal;
    try {
        checks();
    } catch (...) {
        refusal = std::current_exception();
    }
    int refused = refusal ? 1 : 0;
    // The maximum over flags of 0 and 1 is 1 as soon as one rank refused.
    int anyRefused = 0;
    throwOnFailure(MPI_Allreduce(&refused, &anyRefused, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD), "MPI_Allreduce",
                   getName(), getRank());
    // A refusing rank throws its own exception with the detail; the ranks whose checks passed
    // throw the general one. Either way no rank goes on to rewrite its model.
    if (refusal) std::rethrow_exception(refusal);
    if (anyRefused) throw Exception("MPIDomainSimple::shrink: refused on another rank");
}

// Collective sum whose result exists at rank 0 only; the other ranks get 0. Every rank must make
// the call, so a test for rank 0 belongs after it, not around it.
int64_t MPIDomainSimple::sumAtRankZero(int64_t value) const {
    long long in = value;
    long long out = 0;
    throwOnFailure(MPI_Reduce(&in, &out, 1, MPI_LONG_LONG_INT, MPI_SUM, 0, MPI_COMM_WORLD), "MPI_Reduce", getName(),
                   getRank());
    return getRank() == 0 ? int64_t(out) : 0;
}

// The same collective sum, but handed to every rank, for totals that each rank stores.
int64_t MPIDomainSimple::sumOnEveryRank(int64_t value) const {
    long long in = value;
    long long out = 0;
    throwOnFailure(MPI_Allreduce(&in, &out, 1, MPI_LONG_LONG_INT, MPI_SUM, MPI_COMM_WORLD), "MPI_Allreduce", getName(),
                   getRank());
    return int64_t(out);
}

// Lays the kept nodes out in three groups: own nodes in [0, ownNodes), further local ones up to
// localNodes, ghost nodes behind them. The springs form two groups, local and ghost. The stored
// counters are the limits of these groups, so the order of the retain passes decides what each
// counter means.
void MPIDomainSimple::shrinkLattice(morvellattice::NodeArray& nodes, morvellattice::SpringList& springs, double margin,
                                    double subLatticeMargin, bool subLatticeActive) {
    using morvellattice::Node;
    using morvellattice::SpringML;
    if (!initialized_) throw Exception("MPIDomainSimple::shrink: the process boxes are not set up");
    // Springs name their ends by index, so the array these indices refer to is registered before
    // the first spring is classified.
    setLatticeNodes(&nodes);
    // A zero margin becomes a null pointer: both spring classifications are then the same call,
    // and the ghost node pass is skipped.
    const double* ghostMargin = margin == 0.0 ? nullptr : &margin;
    const size_t nodeCount = nodes.size();
    const size_t springCount = springs.size();

    // Classify everything first; nothing is written until all checks pass.
    std::vector<int8_t> springClass(springCount);      // no margin
    std::vector<int8_t> springGhostClass(springCount); // with the ghost margin, none when 0
    checkOnEveryRank([&] {
        for (size_t s = 0; s < springCount; ++s) {
            const SpringML* spring = springs[s];
            springClass[s] = int8_t(isIn(spring, nullptr, nullptr));
            springGhostClass[s] = int8_t(isIn(spring, nullptr, ghostMargin));
            // A class outside 1 to 3, 0 included, stops the shrink on all ranks while the lattice
            // is still unchanged.
            if (springGhostClass[s] < 1 || springGhostClass[s] > 3)
                throw Exception("MPIDomainSimple::shrink: error: Never should gone here");
        }
    });
    std::vector<int8_t> nodeClass(nodeCount);
    for (size_t n = 0; n < nodeCount; ++n)
        nodeClass[n] = int8_t(isIn(nodes[n], nullptr, nullptr));

    // Node pass.
    Retained keptNodes(nodeCount);
    // Retains the ends of spring s; with onlyOwn set, just those of node class 1.
    auto ends = [&](size_t s, bool onlyOwn) {
        for (const int64_t e : {springs[s]->end1(), springs[s]->end2()})
            if (!onlyOwn || nodeClass[size_t(e)] == 1) keptNodes.retain(size_t(e));
    };
    // Example: springs 0-1 of class 1, 1-2 of class 2 and 2-3 of ghost class 3, with nodes 0 and 1
    // of class 1. This pass keeps 0 and 1, so ownNodes is 2. The next adds 2, the far end of the
    // cut spring, so localNodes is 3. The ghost pass then adds 3.
    for (size_t s = 0; s < springCount; ++s)
        if (springClass[s] == 1)
            ends(s, false);
        else if (springClass[s] == 2)
            ends(s, true);
    const int64_t ownNodes = keptNodes.count();
    for (size_t s = 0; s < springCount; ++s)
        if (springClass[s] == 2) ends(s, false);
    // Nodes within reach of the sub-lattice are kept even if no kept spring ends in them. They
    // come in before localNodes is taken and so count as local, not as ghosts.
    if (subLatticeActive)
        for (size_t n = 0; n < nodeCount; ++n)
            if (nodes[n] && isIn(nodes[n], nullptr, &subLatticeMargin) != 0) keptNodes.retain(n);
    // The class test restricts this to flagged nodes of the rank's own box. They join after
    // ownNodes was taken and therefore lie in the second group.
    for (size_t n = 0; n < nodeCount; ++n)
        if (!keptNodes.has(n) && nodes[n] && (nodes[n]->state() & keptNodeBits) != 0 && nodeClass[n] == 1)
            keptNodes.retain(n);
    const int64_t localNodes = keptNodes.count();
    if (ghostMargin)
        for (size_t s = 0; s < springCount; ++s)
            if (springGhostClass[s] == 3) ends(s, false);
    // Each group in the order the nodes had: the passes over nodes and
    // springs then read them as the whole lattice's passes do (its springs
    // keep their order too). The own nodes that end a spring across the
    // cut, the nodes the neighbours hold as copies, follow the others: the
    // node exchange and the law of motion read them in one run instead of
    // scattered over the box's far faces.
    keptNodes.sortRange(0, ownNodes);
    // Both ends of a cut spring are marked. A mark on an end outside the own range has no effect,
    // since the partition below looks at that range only.
    std::vector<uint8_t> endsCut(nodeCount, 0);
    for (size_t s = 0; s < springCount; ++s)
        if (springClass[s] == 2) {
            endsCut[size_t(springs[s]->end1())] = 1;
            endsCut[size_t(springs[s]->end2())] = 1;
        }
    // Has to follow the sort, which would mix the marked nodes back in. Own nodes 2, 5, 8 with a
    // cut spring ending in 5 become 2, 8, 5.
    keptNodes.partitionRange(0, ownNodes, [&](size_t old) { return endsCut[old] != 0; });
    keptNodes.sortRange(ownNodes, localNodes);
    keptNodes.sortRange(localNodes, keptNodes.count());

    // Spring pass: inner and boundary springs, then the ghost springs (the
    // same margin as the ends above, so every kept spring has its ends).
    std::vector<size_t> keptSprings;
    for (size_t s = 0; s < springCount; ++s)
        if (springClass[s] == 1 || springClass[s] == 2) keptSprings.push_back(s);
    // Taken before the ghost springs are appended, so it is also the position of the first ghost
    // spring.
    const int64_t localSprings = int64_t(keptSprings.size());
    // The first two tests skip springs already listed, whatever class the margin gives them; a
    // second entry would break the match between list position and new index.
    for (size_t s = 0; s < springCount; ++s)
        if (springClass[s] != 1 && springClass[s] != 2 && springGhostClass[s] == 3) keptSprings.push_back(s);
    // Filled in list order, so it gives each old spring index its new place: with keptSprings 4,
    // 7, 1 the old spring 7 moves to position 1.
    Retained springIndex(springCount);
    for (const size_t s : keptSprings)
        springIndex.retain(s);

    // Rewrite: end indices, the compacted containers, ids, tables, counters.
    for (size_t s = 0; s < springCount; ++s) {
        // The loop covers the old springCount entries, so it runs before the list is compacted. It
        // may run only once: it reads old node indices and leaves new ones behind.
        SpringML* spring = springs[s];
        spring->setEnd1(keptNodes[size_t(spring->end1())]);
        spring->setEnd2(keptNodes[size_t(spring->end2())]);
    }
    // The dropped nodes are deleted here, so no pointer to one of them may be used from this line
    // on.
    keptNodes.compact(nodes, this, [](Node* node) { delete node; });

    springIndex.compact(springs, this, [](SpringML*) {}); // dropped springs only leave the list
    // The id becomes the position in the compacted list. shrinkFluid uses a spring's id as an
    // index into that list to find out whether the spring is still in it.
    for (size_t s = 0; s < springs.size(); ++s)
        springs[s]->idRef() = int64_t(s);

    // The id tables still refer to the old positions and have to follow the compacted arrays, or a
    // global id would lead to the wrong node or spring.
    keptNodes.remap(nodeTable_);
    springIndex.remap(springTable_);
    setOwnNodeCount(ownNodes);
    setLocalNodeCount(localNodes);
    setLocalSpringCount(localSprings);

    printLatticeReport(int64_t(springs.size()), localSprings, int64_t(nodes.size()), localNodes);
}

void MPIDomainSimple::printLatticeReport(int64_t springs, int64_t localSprings, int64_t nodes,
                                         int64_t localNodes) const {
    // All four sums are collective, so they come before the ranks other than 0 return.
    const int64_t totalSprings = sumAtRankZero(springs);
    const int64_t totalLocalSprings = sumAtRankZero(localSprings);
    const int64_t totalNodes = sumAtRankZero(nodes);
    const int64_t totalLocalNodes = sumAtRankZero(localNodes);
    if (getRank() != 0) return;
    std::cout << "\n Number of real springs = " << realSpringCount_ << ",   number of real Nodes = " << realNodeCount_
              << "." << std::endl;
    // An entity held by several ranks is counted once for each, so the totals exceed the real
    // counts. With 1000 real springs and two ranks holding 520 and 530, the total is 1050 and the
    // line shows 5 %.
    std::cout << " Total springs       = " << totalSprings
              << ",  total (+epsilon) springs: (total-real)/real = " << percentBeyond(totalSprings, realSpringCount_)
              << " % ." << std::endl;
    std::cout << " Total local springs (+boundary)       = " << totalLocalSprings
              << ",  total local springs (+boundary): (total_local-real)/real = "
              << percentBeyond(totalLocalSprings, realSpringCount_) << " % ." << std::endl;
    std::cout << " Total Nodes         = " << totalNodes
              << ",        Nodes R:(total-real)/real = " << percentBeyond(totalNodes, realNodeCount_)
              << " % ,   Total extra = " << totalNodes - realNodeCount_ << "." << std::endl;
    // The difference counts the extra copies: 860 local nodes over all ranks against 800 real ones
    // give 60 ghosts and 7 %, cut down from 7.5.
    std::cout << " total Local Nodes (+ghosts)       = " << totalLocalNodes
              << ",        Nodes R:(total_local_nodes-real)/real = " << percentBeyond(totalLocalNodes, realNodeCount_)
              << " % ,   Total ghosts = " << totalLocalNodes - realNodeCount_ << "." << std::endl;
}

// Unlike in the lattice, the node class alone decides which nodes are own, so a node without
// springs stays too. All selection goes into local containers first; the grid is rewritten only
// after the ranks have agreed, in an order where old indices are still readable when they are
// translated.
void MPIDomainSimple::shrinkSubLattice(morvellattice::GridSB& grid, double margin) {
    using morvellattice::NodeSB;
    using morvellattice::SpringSB;
    using morvellattice::ZoneSB;
    if (!initialized_) throw Exception("MPIDomainSimple::shrink: the process boxes are not set up");
    morvellattice::NodeArray& nodes = grid.nodes();
    setSubLatticeNodes(&nodes);
    const double* nodeMargin = margin == 0.0 ? nullptr : &margin;
    const size_t nodeCount = nodes.size();
    const size_t zoneCount = size_t(grid.zoneCount());
    // The zone lists hold const ISpring pointers, but the rewrite has to set ids and ends. The
    // static cast requires every entry to be a SpringSB.
    auto springAt = [&](const ZoneSB& zone, size_t j) {
        return const_cast<SpringSB*>(static_cast<const SpringSB*>(zone.springs()[j]));
    };

    // Classify everything first; nothing is written until every rank's
    // checks pass.
    std::vector<int8_t> nodeClass(nodeCount);
    // Per zone the kept springs' old indices, own ones before boundary ones.
    std::vector<std::vector<size_t>> keptSprings(zoneCount);
    int64_t kept = 0;
    int32_t boundary = 0;
    Retained keptNodes(nodeCount);
    int64_t own = 0;
    int64_t local = 0;
    // The node selection sits inside the checks as well, because it can throw on a bad end index
    // and must do so before anything in the grid changes.
    checkOnEveryRank([&] {
        for (size_t n = 0; n < nodeCount; ++n)
            nodeClass[n] = int8_t(isIn(static_cast<const NodeSB*>(nodes[n]), nullptr, nullptr));
        for (size_t z = 0; z < zoneCount; ++z) {
            const ZoneSB& zone = *grid.zoneSB(int32_t(z));
            std::vector<int8_t> cls(zone.springs().size());
            for (size_t j = 0; j < cls.size(); ++j)
                cls[j] = int8_t(isIn(springAt(zone, j), nullptr, nullptr));
            // Two sweeps put the inner springs ahead of the boundary ones, each in their old
            // order: classes 2, 1, 0, 1 give the kept list 1, 3, 0.
            for (const int8_t wanted : {int8_t(1), int8_t(2)})
                for (size_t j = 0; j < cls.size(); ++j)
                    if (cls[j] == wanted) {
                        keptSprings[z].push_back(j);
                        if (wanted == 2) ++boundary;
                    }
            kept += int64_t(keptSprings[z].size());
        }

        // Node pass: own nodes, the other ends of boundary springs, nodes within
        // the margin.
        for (size_t n = 0; n < nodeCount; ++n)
            if (nodeClass[n] == 1) keptNodes.retain(n);
        own = keptNodes.count();
        for (size_t z = 0; z < zoneCount; ++z) {
            const ZoneSB& zone = *grid.zoneSB(int32_t(z));
            for (const size_t j : keptSprings[z]) {
                const SpringSB* spring = springAt(zone, j);
                const size_t e1 = size_t(spring->end1());
                const size_t e2 = size_t(spring->end2());
                // A negative end turns into a huge value in the cast to size_t, so this one
                // comparison catches it too, before nodeClass is read.
                if (e1 >= nodeCount || e2 >= nodeCount) throw std::out_of_range("invalid vector subscript");
                if (nodeClass[e1] == 1 && nodeClass[e2] == 1) continue; // an inner spring
                // Picks the end outside the box. If both ends are outside, only the first is taken
                // here, and the second has to come in by another spring or the margin to pass the
                // check further down.
                keptNodes.retain(nodeClass[e1] == 0 ? e1 : e2);
            }
        }
        local = keptNodes.count();
        for (size_t n = 0; n < nodeCount; ++n)
            if (nodes[n] && isIn(static_cast<const NodeSB*>(nodes[n]), nullptr, nodeMargin) != 0) keptNodes.retain(n);
        // The rewrite translates both ends of each kept spring through keptNodes, so both must
        // have a new position by now.
        for (size_t z = 0; z < zoneCount; ++z) {
            const ZoneSB& zone = *grid.zoneSB(int32_t(z));
            for (const size_t j : keptSprings[z]) {
                const SpringSB* spring = springAt(zone, j);
                if (!keptNodes.has(size_t(spring->end1())) || !keptNodes.has(size_t(spring->end2())))
                    throw Exception("MPIDomainSimple::shrink 2: error: Never should gone here");
            }
        }
    });
    // A boundary spring is kept by the two ranks it joins: halved over the
    // sum, not per rank (a rank with one boundary spring would add 0).
    const int64_t realSprings = sumOnEveryRank(kept) - sumOnEveryRank(boundary) / 2;

    // Rewrite: zone lists and spring ids and ends, the node array, the
    // zones' and faces' node lists, the id tables, the counters.
    QHash<SpringSBLocation, int64_t> springIds;
    // Both directions are built afresh, because new locations overlap old ones. With the kept
    // order 2, 0, writing the id of old spring 2 to position 0 in place would replace the id of
    // old spring 0 before it is read.
    QMap<int64_t, SpringSBLocation> springLocations;
    for (size_t z = 0; z < zoneCount; ++z) {
        ZoneSB& zone = *grid.zoneSB(int32_t(z));
        std::vector<const morvellattice::ISpring*> fresh;
        fresh.reserve(keptSprings[z].size());
        for (const size_t j : keptSprings[z]) {
            SpringSB* spring = springAt(zone, j);
            const SpringSBLocation was{int32_t(z), int32_t(j)};
            const SpringSBLocation now{int32_t(z), int32_t(fresh.size())};
            const int64_t id = springSBTable_.ids.value(was, -1);
            // A spring without a global id stays in the zone but gets no table entry.
            if (id >= 0) {
                springIds.insert(now, id);
                springLocations.insert(id, now);
            }
            // The id counts from 0 within each zone and is not the global id.
            spring->idRef() = int64_t(fresh.size());
            spring->setEnd1(keptNodes[size_t(spring->end1())]);
            spring->setEnd2(keptNodes[size_t(spring->end2())]);
            fresh.push_back(spring);
        }
        // springAt reads the zone's list by old index, so the new list goes in only after the
        // loop. Dropped springs leave the list and are not deleted here.
        zone.springs().swap(fresh);
        // Translates a node list in place and closes the gaps; the write position cannot overtake
        // the read position. If 4 becomes 0, 9 becomes 2 and 7 is dropped, then 4, -1, 7, 9 turns
        // into 0, 2. A second run over one list would take new numbers for old ones.
        auto remapList = [&](std::vector<int32_t>& list) {
            size_t out = 0;
            for (const int32_t n : list)
                if (n >= 0 && size_t(n) < nodeCount && keptNodes.has(size_t(n)))
                    list[out++] = int32_t(keptNodes[size_t(n)]);
            list.resize(out);
        };
        remapList(zone.nodeIndices());
        for (int f = 0; f < 6; ++f)
            if (zone.face(f) && zone.face(f)->sideNodes(zone)) remapList(*zone.face(f)->sideNodes(zone));
    }
    springSBTable_.ids = springIds;
    springSBTable_.indices = springLocations;

    // From here on nodes.size() is the new count, while nodeCount keeps the old one that the
    // contact loop below still needs.
    keptNodes.compact(nodes, this, [](morvellattice::Node* node) { delete static_cast<NodeSB*>(node); });
    keptNodes.remap(nodeSBTable_);
    // The contact lists follow their nodes; contacts with dropped nodes go.
    std::vector<morvellattice::NodeConnectivity>& contacts = grid.connectivity();
    // One row for each kept node, as the connectivity check expects; a node that had no row before
    // gets an empty one.
    std::vector<morvellattice::NodeConnectivity> keptContacts(size_t(keptNodes.count()));
    for (size_t n = 0; n < std::min(contacts.size(), nodeCount); ++n) {
        if (!keptNodes.has(n)) continue;
        morvellattice::NodeConnectivity& list = keptContacts[size_t(keptNodes[n])];
        list.flag = contacts[n].flag;
        for (const morvellattice::ConnectivityPoint& p : contacts[n].points)
            if (p.other < nodeCount && keptNodes.has(size_t(p.other))) {
                // The contact is copied whole, and only the index of its partner is translated.
                list.points.push_back(p);
                list.points.back().other = uint64_t(keptNodes[size_t(p.other)]);
            }
    }
    contacts.swap(keptContacts);

    setLocalSpringSBCount(kept);
    // Example for two ranks with 10 inner springs each and one boundary spring between them: kept
    // sums to 22 and boundary to 2, so the real count is 22 - 1 = 21.
    setRealSpringSBCount(realSprings);
    setOwnNodeSBCount(own);
    setLocalNodeSBCount(local);

    // No rank starts the check before all have finished their rewrite, and the second barrier
    // holds them until each has run it. Neither fixes the order in which the output of different
    // ranks appears.
    throwOnFailure(MPI_Barrier(MPI_COMM_WORLD), "MPI_Barrier", getName(), getRank());
    if (getRank() == 0) std::cout << " shring check started" << std::endl;
    printNodeSBConnectivityCheck(grid);
    throwOnFailure(MPI_Barrier(MPI_COMM_WORLD), "MPI_Barrier", getName(), getRank());
    if (getRank() == 0) std::cout << " shring check ended" << std::endl;

    const int64_t totalLocalSprings = sumAtRankZero(kept);
    const int64_t totalLocalNodes = sumAtRankZero(local);
    const int64_t totalNodes = sumAtRankZero(int64_t(nodes.size()));
    if (getRank() == 0) {
        std::cout << "\n Number of real springs SB = " << realSpringSBCount_
                  << ",   number of real Nodes SB = " << realNodeSBCount_ << "." << std::endl;
        std::cout << " SB: total local springs (+boundary)       = " << totalLocalSprings
                  << ",  total local springs (+boundary): (total_local-real)/real = "
                  << percentBeyond(totalLocalSprings, realSpringSBCount_) << " % ." << std::endl;
        std::cout << " SB: total local nodes (+ghost)         = " << totalLocalNodes
                  << ", : (total_local-real)/real = " << percentBeyond(totalLocalNodes, realNodeSBCount_) << " % ."
                  << std::endl;
        std::cout << " SB: total local nodes (+ghost +epsilon)= " << totalNodes
                  << ", : (total_local-real)/real = " << percentBeyond(totalNodes, realNodeSBCount_)
                  << " % .  SB epsilon = " << margin << std::endl;
    }
    std::cout << "After shrink for rank: " << getRank() << " SB Nodes = " << nodes.size()
              << " << Total number of SB Nodes = " << realNodeSBCount_ << std::endl;
}

// Looks for rows and contact partners without a global id and returns the findings as text instead
// of throwing. It reads the contact lists and the node ids together, so after a shrink it is
// meaningful only once both have been moved to the new positions.
QString MPIDomainSimple::nodeSBConnectivityCheck(const morvellattice::GridSB& grid) const {
    const QString name = QStringLiteral("printNodeSBConnectivityCheck()");
    if (!initialized_)
        return QStringLiteral("MPIDomainSimple::printNodeSBConnectivityCheck()  -- not a valid MPIDomainSimple ");
    QStringList lines;
    const std::vector<morvellattice::NodeConnectivity>& contacts = grid.connectivity();
    // A size mismatch adds its own line and the scan still runs, so the text may have two lines.
    if (grid.nodes().size() != contacts.size())
        lines << QStringLiteral("%1  -- sizes don't match on rank =%2").arg(name).arg(getRank());
    int64_t rows = 0, columns = 0;
    // Rows and columns count occurrences, the set counts distinct indices: a node without an id
    // that has a row and is the partner in three contacts gives rows 1, columns 3 and a set size
    // of 1.
    std::set<uint64_t> bad;
    for (size_t a = 0; a < contacts.size(); ++a) {
        if (nodeSBGlobalId(int64_t(a)) < 0) {
            ++rows;
            bad.insert(a);
        }
        for (const morvellattice::ConnectivityPoint& point : contacts[a].points)
            // An index past the signed range has no id either.
            if (point.other > uint64_t(INT64_MAX) || nodeSBGlobalId(int64_t(point.other)) < 0) {
                ++columns;
                bad.insert(point.other);
            }
    }
    if (bad.empty())
        lines << QStringLiteral("%1  --  ok on rank =%2").arg(name).arg(getRank());
    else
        lines << QStringLiteral("%1  -- BAD on rank =%2, rows =%3, colomns=%4, badGIDs.size()=%5")
                     .arg(name)
                     .arg(getRank())
                     .arg(rows)
                     .arg(columns)
                     .arg(qulonglong(bad.size()));
    return lines.join(QLatin1Char('\n'));
}

void MPIDomainSimple::printNodeSBConnectivityCheck(const morvellattice::GridSB& grid) const {
    std::cout << nodeSBConnectivityCheck(grid).toStdString() << std::endl;
}

} // namespace morvelxd
