/*
 * Stores a sub-lattice node's one extra double after its base's data, in both a stream form and a
 * packed form, and manages the neighbour records the node owns. Each reader takes the base part
 * first, in the order the writer put it.
 */
#include "core/NodeSB.h"

#include "core/DataStreamSetup.h"
#include "core/PackedReader.h"
#include "core/PackedWriter.h"
#include "core/StateVersion.h"

#include "gorsk/Exception.h"

#include <QByteArray>
#include <QDataStream>
#include <algorithm>

namespace morvellattice {

NodeSB::~NodeSB() {
    for (NeighboringNode* n : neighbours_)
        delete n;
}

void NodeSB::setNeighbours(std::vector<NeighboringNode*> neighbours) {
    // A record found in both lists survives, so the new list may reuse current ones. Each pointer
    // must be listed once, since the destructor deletes every entry.
    for (NeighboringNode* n : neighbours_)
        if (std::find(neighbours.begin(), neighbours.end(), n) == neighbours.end()) delete n;
    neighbours_ = std::move(neighbours);
}

void NodeSB::packState(QByteArray& out) const {
    Node::packState(out);
    QDataStream s(&out, QIODevice::WriteOnly | QIODevice::Append);
    setupDataStream(s);
    s << value_;
}

void NodeSB::unpackState(QDataStream& in) {
    Node::unpackState(in);
    double value = 0.0;
    in >> value;
    // value_ changes only after this check, but the base part is already restored by then.
    if (in.status() != QDataStream::Ok)
        throw Exception("Unable to restore a sub-lattice node: its record is cut short");
    value_ = value;
}

namespace {
// The node's value joined the record at minor 5.
bool recordHasValue() { return StateVersion::inForce() >= 5; }
} // namespace

void NodeSB::packRecordTo(PackedWriter& out) const {
    packStateTo(out);
    if (recordHasValue()) out << value_;
}

void NodeSB::unpackRecordFrom(PackedReader& in) {
    unpackStateFrom(in);
    double value = 0.0;
    if (recordHasValue()) in >> value;
    value_ = value;
}

int NodeSB::recordBytes() { return packedBytes() + (recordHasValue() ? int(sizeof(double)) : 0); }

} // namespace morvellattice
