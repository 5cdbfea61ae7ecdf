// The node cell space filled on the worker pool holds what node-by-node
// additions make: every cell's inline node and chain in the same order,
// null entries left out, the same links taken, at any thread count.

#include "../core/PoolScope.h"
#include "CellTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace morvellattice;

namespace {

// The lists of every cell: a search about each cell centre, half a cell wide.
std::vector<std::vector<int>> cellLists(const NodeBucket& b, const NodeArray& nodes) {
    std::vector<std::vector<int>> lists;
    std::vector<int> out(1000);
    const double h = b.cellSize();
    for (int32_t i = 0; i < b.nx(); ++i)
        for (int32_t j = 0; j < b.ny(); ++j)
            for (int32_t k = 0; k < b.nz(); ++k) {
                const DVect3 c = b.origin() + DVect3((i + 0.5) * h, (j + 0.5) * h, (k + 0.5) * h);
                const int n = b.findNodesInRange(nodes, -1.0, c, 0.25 * h, out.data(), int(out.size()));
                lists.emplace_back(out.begin(), out.begin() + n);
            }
    return lists;
}

TEST(NodeBucketFill, poolFillMatchesAdditionsNodeByNode) {
    std::mt19937 rng(11);
    celltest::OwnedNodes owned;
    // Clustered nodes so that cells hold from none to many; every 97th entry null.
    for (int n = 0; n < 60000; ++n) {
        if (n % 97 == 0) {
            owned.nodes.push_back(nullptr);
            continue;
        }
        const DVect3 p = n % 3 == 0 ? celltest::randomPoint(rng, {0, 0, 0}, {0.2, 0.2, 0.2})
                                    : celltest::randomPoint(rng, {0, 0, 0}, {1, 1, 1});
        owned.add(p);
    }
    NodeBucket serial;
    celltest::exactGrid(serial, 0.05, {0, 0, 0}, 20, 20, 20);
    for (size_t i = 0; i < owned.nodes.size(); ++i)
        if (const Node* node = owned.nodes[i]) serial.addNode(int(i), node->pos());
    const std::vector<std::vector<int>> expected = cellLists(serial, owned.nodes);

    pooltest::PoolScope scope;
    for (const uint32_t poolThreads : {0u, 1u, 7u}) {
        pooltest::PoolScope::use(poolThreads);
        NodeBucket filled;
        celltest::exactGrid(filled, 0.05, {0, 0, 0}, 20, 20, 20);
        filled.addNode(3, {0.5, 0.5, 0.5}); // emptied by the fill
        filled.fillWith(owned.nodes);
        EXPECT_EQ(cellLists(filled, owned.nodes), expected) << poolThreads + 1 << " participants";
        EXPECT_EQ(filled.linkCount(), serial.linkCount()) << poolThreads + 1 << " participants";
        // Refilled, it takes no further links.
        const int64_t links = filled.linkCount();
        filled.fillWith(owned.nodes);
        EXPECT_EQ(filled.linkCount(), links);
        EXPECT_EQ(cellLists(filled, owned.nodes), expected) << poolThreads + 1 << " participants, refilled";
    }
}

} // namespace
