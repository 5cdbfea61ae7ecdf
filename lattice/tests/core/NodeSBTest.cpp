// The sub-lattice node: its packed state carries the Node record and its
// value; it owns its neighbour records; it is a Node to every reader.
#include "core/NodeSB.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDataStream>

using morvellattice::NeighboringNode;
using morvellattice::Node;
using morvellattice::NodeSB;

TEST(NodeSB, packedStateIsTheNodeRecordFollowedByTheValue) {
    NodeSB a;
    a.pos() = DVect3(1.0, -2.0, 3.5);
    a.state() = Node::bit(31);
    a.sizeFactor() = 0.25;
    a.value_ = -7.125;
    QByteArray packed;
    a.packState(packed);
    QByteArray plain;
    static_cast<const Node&>(a).Node::packState(plain);
    ASSERT_EQ(packed.size(), plain.size() + 8);
    EXPECT_EQ(packed.left(plain.size()), plain);
    // Big-endian double, as the Node record.
    EXPECT_EQ(packed.right(8).toHex().toStdString(), "c01c800000000000");

    NodeSB b;
    QDataStream in(packed);
    b.unpackState(in);
    EXPECT_EQ(b.pos(), a.pos());
    EXPECT_EQ(b.state(), Node::bit(31));
    EXPECT_DOUBLE_EQ(b.sizeFactor(), 0.25);
    EXPECT_DOUBLE_EQ(b.value_, -7.125);

    // A record without the value is refused and leaves the value alone.
    NodeSB c;
    c.value_ = 3.0;
    QDataStream shortIn(plain);
    EXPECT_THROW(c.unpackState(shortIn), Exception);
    EXPECT_DOUBLE_EQ(c.value_, 3.0);
}

TEST(NodeSB, isANodeWithItsNeighbourRecords) {
    NodeSB n;
    EXPECT_EQ(n.getType(), Node::typeCode);
    EXPECT_STREQ(n.getTypeName(), "Node");
    EXPECT_EQ(n.flag_, 0);
    EXPECT_EQ(n.value_, 0.0);
    EXPECT_EQ(n.nearest(), nullptr);
    auto* near = new NeighboringNode(4, 0.5);
    auto* far = new NeighboringNode(9, 1.5);
    n.setNeighbours({near, far});
    ASSERT_EQ(n.nearest(), near);
    EXPECT_EQ(n.neighbours().size(), 2u);
    // Replacing the list keeps a record passed again and deletes the rest
    // (a sanitizer run sees a double delete or a leak otherwise).
    n.setNeighbours({far});
    EXPECT_EQ(n.nearest()->neighbour(), 9u);
}
