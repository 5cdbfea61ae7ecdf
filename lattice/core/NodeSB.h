#pragma once
// Node of the sub-lattice: a Node with the nearest main-lattice node in each
// occupied octant (owned records, ascending by distance, the nearest first),
// a value carried in its packed state, and a flag byte that the sub-lattice
// ghost exchange maintains. Same pool ("nodeMemory"), type code and type
// name as Node. The grid that places a node sets its state to bit 31
// (inactive until a zone holding it is built).

#include "core/NeighboringNode.h"
#include "core/Node.h"

#include <cstdint>
#include <vector>

class QByteArray;
class QDataStream;

namespace morvellattice {

class PackedReader;
class PackedWriter;

class NodeSB final : public Node {
public:
    NodeSB() = default;
    NodeSB(const NodeSB&) = delete;
    NodeSB& operator=(const NodeSB&) = delete;
    // Deletes the neighbour records.
    ~NodeSB() override;

    // The sub-lattice stores its nodes itself.
    void archive(Archive&) override {}
    // The Node record followed by value_ as one big-endian double (8 bytes
    // more than Node's); unpackState reads it back (Exception for a record
    // cut short).
    void packState(QByteArray& out) const override;
    void unpackState(QDataStream& in) override;
    // The record of the sub-lattice's state-file block at the version in
    // force: the Node record, then value_ from minor 5 on (before that a
    // restored value is 0); recordBytes is its length.
    void packRecordTo(PackedWriter& out) const;
    void unpackRecordFrom(PackedReader& in);
    static int recordBytes();

    // Takes ownership of the records, replacing (and deleting) the list.
    void setNeighbours(std::vector<NeighboringNode*> neighbours);
    // Deletes the neighbour records and empties the list.
    void clearNeighbours() { setNeighbours({}); }
    const std::vector<NeighboringNode*>& neighbours() const { return neighbours_; }
    // The nearest main-lattice node's record; null without any.
    const NeighboringNode* nearest() const { return neighbours_.empty() ? nullptr : neighbours_.front(); }

    double value_ = 0.0;
    uint8_t flag_ = 0;

private:
    std::vector<NeighboringNode*> neighbours_;
};

} // namespace morvellattice
