// Saved state and exchange records of a node.

#include "core/Archive.h"
#include "core/ClusterLink.h"
#include "core/DataStreamSetup.h"
#include "core/Node.h"
#include "core/PackedReader.h"
#include "core/PackedWriter.h"
#include "core/StateVersion.h"

#include "gorsk/Exception.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

namespace morvellattice {

namespace {

void writeVector(PackedWriter& out, const DVect3& v) { out << v.x() << v.y() << v.z(); }

void readVector(PackedReader& in, DVect3& v) { in >> v.x() >> v.y() >> v.z(); }

// Each accumulator is saved as the one double it converts to, and readSums rebuilds it from that
// number alone.
void writeSums(PackedWriter& out, const morvel::Accumulator* a) {
    out << a[0].toDouble() << a[1].toDouble() << a[2].toDouble();
}

void readSums(PackedReader& in, morvel::Accumulator* a) {
    for (int i = 0; i < 3; ++i) {
        double v = 0.0;
        in >> v;
        a[i].fromDouble(v);
    }
}

// The id of the node's cluster: the linked cluster's, else a restored id
// not relinked yet, else 0.
uint64_t clusterId(const Node& n) {
    // The step through uint32_t keeps a negative id from being sign-extended: -1 becomes
    // 4294967295, not 2^64 - 1.
    return n.boreholeLink_ ? uint64_t(uint32_t(linkedClusterId(*n.boreholeLink_))) : n.restoredClusterId_;
}

bool readBool(PackedReader& in) {
    bool b = false;
    in >> b;
    return b;
}

} // namespace

void Node::packState(QByteArray& out) const {
    PackedWriter w;
    packStateTo(w);
    out = QByteArray(w.data(), int(w.size()));
}

int Node::packedBytes() {
    PackedWriter w;
    // Measures a default node instead of keeping a constant, so the length follows packStateTo and
    // the version in force. This works because no field's width depends on its value.
    Node().packStateTo(w);
    return int(w.size());
}

// unpackStateFrom and archiveState repeat this field order, so a change here has to be made in all
// three. Seven vectors of 24 bytes make 168, the other fields 54, together 222; the three node
// sums add 8 + 8 + 4.
void Node::packStateTo(PackedWriter& s) const {
    writeVector(s, vel());
    writeVector(s, pos());
    writeSums(s, forceSum());
    s << quint64(state()) << qint32(material());
    writeVector(s, disp());
    writeSums(s, momentSum());
    writeVector(s, angularVelocity());
    s << qint32(regionNumber_) << sizeFactor() << bool(regionFlag_ != 0) << qint32(mark_) << qint32(springCount_)
      << quint64(clusterId(*this)) << bool(loose() != 0) << stiffnessSum_;
    writeVector(s, totalDisp());
    s << qint32(connectionCount());
    // The node sums of the last matrix-flow and thermal sub-step.
    if (StateVersion::inForce() >= 37) s << valueSum_ << temperature_ << qint32(sumCount_);
}

void Node::unpackState(QDataStream& in) {
    QByteArray record(packedBytes(), Qt::Uninitialized);
    // A short read or an error (-1) both fail this comparison, before a field of the node has
    // changed. A full read leaves the stream at the first byte after the record.
    if (in.readRawData(record.data(), record.size()) != record.size())
        throw Exception("Unable to restore a node: its record is cut short");
    PackedReader r(record.constData(), size_t(record.size()));
    unpackStateFrom(r);
}

void Node::unpackStateFrom(PackedReader& in) {
    readVector(in, vel());
    readVector(in, pos());
    readSums(in, forceSum());
    quint64 state = 0, clusterId = 0;
    qint32 material = 0, region = 0, mark = 0, springs = 0, connections = 0;
    in >> state >> material;
    readVector(in, disp());
    readSums(in, momentSum());
    readVector(in, angularVelocity());
    in >> region >> sizeFactor();
    const bool regionFlag = readBool(in);
    in >> mark >> springs >> clusterId;
    const bool loose = readBool(in);
    in >> stiffnessSum_;
    readVector(in, totalDisp());
    in >> connections;
    // Stays 0 for a layout before 37, so sumCount_ is cleared below, while valueSum_ and
    // temperature_ keep what they held.
    qint32 sums = 0;
    if (StateVersion::inForce() >= 37) in >> valueSum_ >> temperature_ >> sums;
    // One check covers all reads above. The values held in locals are stored only after it; the
    // vectors, sums, size factor and stiffness have by then gone straight into the node.
    if (in.pastEnd()) throw Exception("Unable to restore a node: its record is cut short");
    sumCount_ = sums;

    this->state() = state;
    this->material() = material;
    regionNumber_ = region;
    regionFlag_ = regionFlag ? 1 : 0;
    mark_ = mark;
    springCount_ = springs;
    // The record carries only an id. clusterId prefers a live link, so an old pointer left here
    // would hide the restored id at the next save.
    boreholeLink_ = nullptr;
    restoredClusterId_ = clusterId;
    this->loose() = loose ? 1 : 0;
    connectionCount() = connections;
}

void Node::archiveState(Archive& ar) {
    // The same calls serve saving and restoring. Values that need a conversion pass through
    // locals, which start with the node's current value and are copied back only after a restore.
    uint64_t cluster = clusterId(*this);
    ar.archiveVector3(vel());
    ar.archiveVector3(pos());
    ar.archiveAccumulator3(forceSum()[0], forceSum()[1], forceSum()[2]);
    ar.archiveUInt64(state());
    ar.archiveInt32(material());
    ar.archiveVector3(disp());
    ar.archiveAccumulator3(momentSum()[0], momentSum()[1], momentSum()[2]);
    ar.archiveVector3(angularVelocity());
    ar.archiveInt32(regionNumber_);
    ar.archiveDouble(sizeFactor());
    bool regionFlag = regionFlag_ != 0;
    ar.archiveBool(regionFlag);
    ar.archiveInt32(mark_);
    ar.archiveInt32(springCount_);
    ar.archiveUInt64(cluster);
    bool loose = this->loose() != 0;
    ar.archiveBool(loose);
    ar.archiveDouble(stiffnessSum_);
    ar.archiveVector3(totalDisp());
    ar.archiveInt32(connectionCount());
    int32_t sums = sumCount_;
    if (StateVersion::inForce() >= 37) {
        ar.archiveDouble(valueSum_);
        ar.archiveDouble(temperature_);
        ar.archiveInt32(sums);
    } else {
        sums = 0;
    }
    // A save must end here: going on would cut the node's live cluster link.
    if (ar.isStore()) return;
    regionFlag_ = regionFlag ? 1 : 0;
    this->loose() = loose ? 1 : 0;
    boreholeLink_ = nullptr;
    restoredClusterId_ = cluster;
    sumCount_ = sums;
}

} // namespace morvellattice
