// The node array keeps each node's hot record at the node's index, through
// every way the lattice edits its node sequence.

#include "core/NodeArray.h"
#include "core/Node.h"

#include "worrin/BlockMemory.h"

#include "PoolScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using morvellattice::Node;
using morvellattice::NodeArray;
using morvellattice::NodeStore;

namespace {

// A node whose hot fields all carry its tag k.
Node* taggedNode(int k) {
    Node* n = new Node;
    n->pos() = DVect3(k, 2 * k, 3 * k);
    n->vel() = DVect3(-k, 0, k);
    n->angularVelocity() = DVect3(0, k, 0);
    n->disp() = DVect3(k, k, 0);
    n->totalDisp() = DVect3(0, 0, k);
    n->state() = uint64_t(k) << 8;
    n->material() = k;
    n->connectionCount() = 10 + k;
    n->sizeFactor() = 1.0 + k;
    n->loose() = uint8_t(k % 2);
    n->forceSum()[1] += 5.0 * k;
    n->momentSum()[2] += 7.0 * k;
    return n;
}

// Every node reads its own tag through its accessors, and the bound store
// holds the same values at the node's index.
void expectTagsAtIndices(NodeArray& a, const std::vector<int>& tags) {
    ASSERT_EQ(a.size(), tags.size());
    a.bind();
    const NodeStore& st = a.store();
    ASSERT_EQ(st.size(), int64_t(tags.size()));
    for (size_t i = 0; i < tags.size(); ++i) {
        SCOPED_TRACE("index " + std::to_string(i));
        const Node& n = *a[i];
        const int k = tags[i];
        EXPECT_EQ(n.pos(), DVect3(k, 2 * k, 3 * k));
        EXPECT_EQ(n.vel(), DVect3(-k, 0, k));
        EXPECT_EQ(n.angularVelocity(), DVect3(0, k, 0));
        EXPECT_EQ(n.disp(), DVect3(k, k, 0));
        EXPECT_EQ(n.totalDisp(), DVect3(0, 0, k));
        EXPECT_EQ(n.stateWord(), uint64_t(k) << 8);
        EXPECT_EQ(n.material(), k);
        EXPECT_EQ(n.connectionCount(), 10 + k);
        EXPECT_EQ(n.sizeFactor(), 1.0 + k);
        EXPECT_EQ(n.loose(), uint8_t(k % 2));
        EXPECT_EQ(n.forceSum()[1].toDouble(), 5.0 * k);
        EXPECT_EQ(n.momentSum()[2].toDouble(), 7.0 * k);
        EXPECT_EQ(st.position[i], n.pos());
        EXPECT_EQ(st.motion[i].velocity, n.vel());
        EXPECT_EQ(st.state[i].material, k);
        EXPECT_EQ(st.sums[i].force[1].toDouble(), 5.0 * k);
    }
}

struct Owned {
    NodeArray array;
    std::vector<std::unique_ptr<Node>> nodes;
    Node* add(int k) {
        nodes.emplace_back(taggedNode(k));
        return nodes.back().get();
    }
};

} // namespace

// The cold part of a node stays within 96 bytes (its store slot in the
// padding of the narrow fields): about 96 MB resident at 10^6 nodes.
static_assert(sizeof(Node) <= 96, "Node grew beyond 96 bytes");

TEST(NodeArrayStore, recordsFollowEveryEditOfTheSequence) {
    struct Edit {
        const char* name;
        std::function<void(Owned&)> apply;
        std::vector<int> tags; // expected node tags by index afterwards
    };
    const std::vector<Edit> edits = {
        {"appended one by one", [](Owned&) {}, {0, 1, 2, 3}},
        {"assigned",
         [](Owned& o) {
             o.array.assign({o.nodes[3].get(), o.nodes[1].get()});
         },
         {3, 1}},
        {"erased from the middle", [](Owned& o) { o.array.erase(o.array.begin() + 1); }, {0, 2, 3}},
        {"reversed in place, then reported",
         [](Owned& o) {
             std::reverse(o.array.begin(), o.array.end());
             o.array.orderChanged();
         },
         {3, 2, 1, 0}},
        {"swapped in place, chunks reset",
         [](Owned& o) {
             std::swap(o.array[0], o.array[2]);
             o.array.resetChunks();
         },
         {2, 1, 0, 3}},
        {"copied, cleared and refilled with survivors",
         [](Owned& o) {
             NodeArray old = o.array;
             o.array.clear();
             for (Node* n : old)
                 if (n->material() != 1) o.array.push_back(n);
         },
         {0, 2, 3}},
        {"bound, then a node appended",
         [](Owned& o) {
             o.array.bind();
             o.array.push_back(o.add(4));
         },
         {0, 1, 2, 3, 4}},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        Owned o;
        for (int k = 0; k < 4; ++k)
            o.array.push_back(o.add(k));
        e.apply(o);
        expectTagsAtIndices(o.array, e.tags);
    }
}

TEST(NodeArrayStore, writesThroughTheStoreReachTheNodes) {
    Owned o;
    for (int k = 0; k < 3; ++k)
        o.array.push_back(o.add(k));
    o.array.bind();
    o.array.store().motion[2].velocity = DVect3(9, 9, 9);
    o.array.store().state[0].word = 77;
    EXPECT_EQ(o.nodes[2]->vel(), DVect3(9, 9, 9));
    EXPECT_EQ(o.nodes[0]->stateWord(), 77u);
}

TEST(NodeArrayStore, nodesAndArraysGoInEitherOrder) {
    // The array first: its nodes keep their values.
    std::vector<std::unique_ptr<Node>> nodes;
    {
        NodeArray a;
        for (int k = 0; k < 3; ++k) {
            nodes.emplace_back(taggedNode(k));
            a.push_back(nodes.back().get());
        }
    }
    EXPECT_EQ(nodes[2]->pos(), DVect3(2, 4, 6));
    EXPECT_EQ(nodes[1]->momentSum()[2].toDouble(), 7.0);
    // The nodes first, as the lattice deletes them before it clears the array.
    NodeArray b;
    for (int k = 0; k < 3; ++k)
        b.push_back(taggedNode(k));
    for (Node* n : b)
        delete n;
    b.clear();
    b.push_back(nodes[0].get());
    expectTagsAtIndices(b, {0});
}

TEST(NodeArrayStore, aCopiedNodeHasARecordOfItsOwn) {
    std::unique_ptr<Node> a(taggedNode(3));
    Node b(*a);
    b.vel() = DVect3(1, 1, 1);
    EXPECT_EQ(a->vel(), DVect3(-3, 0, 3));
    EXPECT_EQ(b.pos(), DVect3(3, 6, 9));
    Node c;
    c = *a;
    c.material() = 8;
    EXPECT_EQ(a->material(), 3);
    EXPECT_EQ(c.connectionCount(), 13);
}

namespace {

// A node of a kind of its own, larger than Node.
struct MarkedNode : Node {
    explicit MarkedNode(int* ended) : ended(ended) {}
    ~MarkedNode() override { ++*ended; }
    int* ended;
    double more[4] = {};
};

} // namespace

// The bulk delete on the pool, in two ranges and blocks of thousands of
// nodes, leaves the nodes' pool as deleting them in index order does: the
// nodes made next take the memory of the deleted ones, the last deleted
// first. Null entries stay null, a node holding its record in another store
// goes alike, and the emptied array gives its store up. A node of a derived
// kind among them makes them go one by one, its own destructor run.
TEST(NodeArrayDelete, leavesTheNodesPoolAsDeletesInIndexOrder) {
    pooltest::PoolScope scope;
    pooltest::PoolScope::use(3);
    constexpr size_t n = 12000;
    int ended = 0;
    auto reuse = [&](int mode) { // 0 one by one, 1 bulk, 2 bulk with a derived node
        NodeArray nodes;
        for (size_t k = 0; k < n; ++k)
            nodes.push_back(k % 1000 == 7            ? nullptr
                            : mode == 2 && k == 9000 ? new MarkedNode(&ended)
                                                     : taggedNode(int(k)));
        delete nodes[100];
        nodes[100] = taggedNode(3);
        std::vector<void*> made;
        for (Node* node : nodes)
            if (node) made.push_back(node);
        const size_t live = Node::pool().liveCount();
        if (mode == 0) {
            for (Node*& node : nodes) {
                delete node;
                node = nullptr;
            }
        } else {
            nodes.deleteNodes(0, 5000);
            nodes.deleteNodes(5000, n);
        }
        EXPECT_EQ(std::count(nodes.begin(), nodes.end(), nullptr), std::ptrdiff_t(n));
        EXPECT_EQ(Node::pool().liveCount(), live - made.size());
        std::vector<std::ptrdiff_t> taken;
        if (mode != 2) {
            std::vector<void*> again(made.size());
            Node::pool().allocMany(sizeof(Node), again.size(), again.data());
            for (void* p : again) {
                const auto at = std::find(made.begin(), made.end(), p);
                taken.push_back(at == made.end() ? -1 : at - made.begin());
            }
            for (void* p : again)
                Node::pool().free(p, sizeof(Node));
        }
        nodes.clearDropping();
        EXPECT_TRUE(nodes.empty());
        nodes.push_back(taggedNode(4));
        expectTagsAtIndices(nodes, {4});
        delete nodes[0];
        return taken;
    };
    const std::vector<std::ptrdiff_t> serial = reuse(0);
    std::vector<std::ptrdiff_t> lastFirst(serial.size());
    for (size_t i = 0; i < lastFirst.size(); ++i)
        lastFirst[i] = std::ptrdiff_t(lastFirst.size() - 1 - i);
    EXPECT_EQ(lastFirst, serial);
    EXPECT_EQ(serial, reuse(1));
    reuse(2);
    EXPECT_EQ(ended, 1);
}
