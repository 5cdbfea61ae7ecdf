// The shrink of a built or restored model to this rank's process box.
#include "decomposition/MPIDomainSimple.h"

#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/SpringList.h"
#include "core/SpringML.h"

#include "gorsk/Exception.h"

#include <iostream>
#include <mpi.h>
#include <vector>

namespace morvelxd {

namespace {

// A node of state bit 30, 40, 42 or 43 is kept by its own rank even when no
// spring of the rank ends in it.
constexpr uint64_t keptNodeBits = morvellattice::Node::bit(30) | morvellattice::Node::bit(40) |
                                  morvellattice::Node::bit(42) | morvellattice::Node::bit(43);

// New positions of retained entities, by old index; -1 for dropped ones.
class Retained {
public:
    explicit Retained(size_t count) : index_(count, -1) {}
    void retain(size_t old) {
        if (index_[old] < 0) {
            index_[old] = count_++;
            order_.push_back(old);
        }
    }
    bool has(size_t old) const { return index_[old] >= 0; }
    int64_t operator[](size_t old) const { return index_[old]; }
    int64_t count() const { return count_; }
    size_t size() const { return index_.size(); }
    const std::vector<size_t>& order() const { return order_; }

private:
    std::vector<int64_t> index_;
    std::vector<size_t> order_;
    int64_t count_ = 0;
};

// (total - real) / real in percent, multiplied before it is divided; 0
// without real entities.
int64_t percentBeyond(int64_t total, int64_t real) { return real == 0 ? 0 : (total - real) * 100 / real; }

// The id tables of a compacted container: entries of retained entities
// under their new index, the others dropped.
void remapIds(QHash<int64_t, int64_t>& ids, QMap<int64_t, int64_t>& indices, const Retained& kept) {
    QHash<int64_t, int64_t> newIds;
    QMap<int64_t, int64_t> newIndices;
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        const int64_t old = it.key();
        if (old < 0 || uint64_t(old) >= kept.size() || !kept.has(size_t(old))) continue;
        newIds.insert(kept[size_t(old)], it.value());
        newIndices.insert(it.value(), kept[size_t(old)]);
    }
    ids = newIds;
    indices = newIndices;
}

} // namespace

int64_t MPIDomainSimple::sumAtRankZero(int64_t value) const {
    long long in = value;
    long long out = 0;
    const int code = MPI_Reduce(&in, &out, 1, MPI_LONG_LONG_INT, MPI_SUM, 0, MPI_COMM_WORLD);
    if (code != MPI_SUCCESS) {
        char text[MPI_MAX_ERROR_STRING] = {};
        int length = 0;
        if (MPI_Error_string(code, text, &length) != MPI_SUCCESS) length = 0;
        throw Exception("%1 :error:  MPI_Reduce of the shrink report failed on rank %2: %3", getName(), getRank(),
                        QString::fromLatin1(text, length));
    }
    return getRank() == 0 ? int64_t(out) : 0;
}

void MPIDomainSimple::shrinkLattice(morvellattice::NodeArray& nodes, morvellattice::SpringList& springs, double margin,
                                    double subLatticeMargin, bool subLatticeActive) {
    using morvellattice::Node;
    using morvellattice::SpringML;
    if (!initialized_) throw Exception("MPIDomainSimple::shrink: the process boxes are not set up");
    setLatticeNodes(&nodes);
    const double* ghostMargin = margin == 0.0 ? nullptr : &margin;
    const size_t nodeCount = nodes.size();
    const size_t springCount = springs.size();

    // Classify everything first; nothing is written until all checks pass.
    std::vector<int8_t> springClass(springCount);      // no margin
    std::vector<int8_t> springGhostClass(springCount); // with the ghost margin, none when 0
    for (size_t s = 0; s < springCount; ++s) {
        const SpringML* spring = springs[s];
        springClass[s] = int8_t(isIn(spring, nullptr, nullptr));
        springGhostClass[s] = int8_t(isIn(spring, nullptr, ghostMargin));
        if (springGhostClass[s] < 1 || springGhostClass[s] > 3)
            throw Exception("MPIDomainSimple::shrink: error: Never should gone here");
    }
    std::vector<int8_t> nodeClass(nodeCount);
    for (size_t n = 0; n < nodeCount; ++n)
        nodeClass[n] = int8_t(isIn(nodes[n], nullptr, nullptr));

    // Node pass.
    Retained keptNodes(nodeCount);
    auto ends = [&](size_t s, bool onlyOwn) {
        for (const int64_t e : {springs[s]->end1(), springs[s]->end2()})
            if (!onlyOwn || nodeClass[size_t(e)] == 1) keptNodes.retain(size_t(e));
    };
    for (size_t s = 0; s < springCount; ++s)
        if (springClass[s] == 1)
            ends(s, false);
        else if (springClass[s] == 2)
            ends(s, true);
    const int64_t ownNodes = keptNodes.count();
    for (size_t s = 0; s < springCount; ++s)
        if (springClass[s] == 2) ends(s, false);
    if (subLatticeActive)
        for (size_t n = 0; n < nodeCount; ++n)
            if (nodes[n] && isIn(nodes[n], nullptr, &subLatticeMargin) != 0) keptNodes.retain(n);
    for (size_t n = 0; n < nodeCount; ++n)
        if (!keptNodes.has(n) && nodes[n] && (nodes[n]->state() & keptNodeBits) != 0 && nodeClass[n] == 1)
            keptNodes.retain(n);
    const int64_t localNodes = keptNodes.count();
    if (ghostMargin)
        for (size_t s = 0; s < springCount; ++s)
            if (springGhostClass[s] == 3) ends(s, false);

    // Spring pass: inner and boundary springs, then the ghost springs (the
    // same margin as the ends above, so every kept spring has its ends).
    std::vector<size_t> keptSprings;
    for (size_t s = 0; s < springCount; ++s)
        if (springClass[s] == 1 || springClass[s] == 2) keptSprings.push_back(s);
    const int64_t localSprings = int64_t(keptSprings.size());
    for (size_t s = 0; s < springCount; ++s)
        if (springClass[s] != 1 && springClass[s] != 2 && springGhostClass[s] == 3) keptSprings.push_back(s);
    Retained springIndex(springCount);
    for (const size_t s : keptSprings)
        springIndex.retain(s);

    // Rewrite: end indices, the compacted containers, ids, tables, counters.
    for (size_t s = 0; s < springCount; ++s) {
        SpringML* spring = springs[s];
        spring->setEnd1(keptNodes[size_t(spring->end1())]);
        spring->setEnd2(keptNodes[size_t(spring->end2())]);
    }
    morvellattice::NodeArray keptNodeArray;
    keptNodeArray.setChunkSize(1000);
    keptNodeArray.reserve(keptNodes.order().size());
    for (const size_t n : keptNodes.order())
        keptNodeArray.push_back(nodes[n]);
    for (size_t n = 0; n < nodeCount; ++n)
        if (!keptNodes.has(n)) delete nodes[n];
    nodes.clear();
    nodes = std::move(keptNodeArray);
    nodes.setDomain(this);

    morvellattice::SpringList keptSpringList;
    keptSpringList.setChunkSize(1000);
    keptSpringList.reserve(keptSprings.size());
    for (const size_t s : keptSprings)
        keptSpringList.push_back(springs[s]);
    springs.clear();
    springs = std::move(keptSpringList);
    springs.setDomain(this);
    for (size_t s = 0; s < springs.size(); ++s)
        springs[s]->idRef() = int64_t(s);

    remapIds(nodeIds_, nodeIndices_, keptNodes);
    remapIds(springIds_, springIndices_, springIndex);
    setOwnNodeCount(ownNodes);
    setLocalNodeCount(localNodes);
    setLocalSpringCount(localSprings);

    printLatticeReport(int64_t(springs.size()), localSprings, int64_t(nodes.size()), localNodes);
}

void MPIDomainSimple::printLatticeReport(int64_t springs, int64_t localSprings, int64_t nodes,
                                         int64_t localNodes) const {
    const int64_t totalSprings = sumAtRankZero(springs);
    const int64_t totalLocalSprings = sumAtRankZero(localSprings);
    const int64_t totalNodes = sumAtRankZero(nodes);
    const int64_t totalLocalNodes = sumAtRankZero(localNodes);
    if (getRank() != 0) return;
    std::cout << "\n Number of real springs = " << realSpringCount_ << ",   number of real Nodes = " << realNodeCount_
              << "." << std::endl;
    std::cout << " Total springs       = " << totalSprings
              << ",  total (+epsilon) springs: (total-real)/real = " << percentBeyond(totalSprings, realSpringCount_)
              << " % ." << std::endl;
    std::cout << " Total local springs (+boundary)       = " << totalLocalSprings
              << ",  total local springs (+boundary): (total_local-real)/real = "
              << percentBeyond(totalLocalSprings, realSpringCount_) << " % ." << std::endl;
    std::cout << " Total Nodes         = " << totalNodes
              << ",        Nodes R:(total-real)/real = " << percentBeyond(totalNodes, realNodeCount_)
              << " % ,   Total extra = " << totalNodes - realNodeCount_ << "." << std::endl;
    std::cout << " total Local Nodes (+ghosts)       = " << totalLocalNodes
              << ",        Nodes R:(total_local_nodes-real)/real = " << percentBeyond(totalLocalNodes, realNodeCount_)
              << " % ,   Total ghosts = " << totalLocalNodes - realNodeCount_ << "." << std::endl;
}

} // namespace morvelxd
