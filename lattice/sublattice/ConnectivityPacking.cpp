/*
 * Encodes a node's contacts as a count followed by fixed-size records, and decodes them again. The
 * writer takes the record form from the state version in force while the reader is told the size
 * by its caller, so both have to stand for the same version. Contacts already used are not
 * written, so a decoded list holds unused ones only.
 */
#include "sublattice/ConnectivityPacking.h"

#include "core/PackedReader.h"
#include "core/PackedWriter.h"
#include "core/StateVersion.h"

#include <cassert>

namespace morvellattice {

namespace {
// The centroid joined the record at minor 10.
constexpr int32_t centroidMinor = 10;
constexpr int shortRecord = 8 + 8;
constexpr int fullRecord = 8 + 8 + 3 * 8;
} // namespace

int connectivityRecordSize() { return StateVersion::inForce() < centroidMinor ? shortRecord : fullRecord; }

void appendConnectivityList(const NodeConnectivity& list, PackedWriter& out, int32_t count) {
    const bool withCentroid = connectivityRecordSize() == fullRecord;
    // The count goes out ahead of the records, so it must equal the number of unused points or a
    // reader misjudges where the list ends.
    out << count;
    int32_t written = 0;
    for (const ConnectivityPoint& p : list.points) {
        if (p.used) continue;
        out << qint64(p.other) << p.area;
        if (withCentroid) out << p.point.x() << p.point.y() << p.point.z();
        ++written;
    }
    assert(written == count);
    (void)written;
}

void packConnectivityList(const NodeConnectivity& list, QByteArray& out, int32_t count) {
    PackedWriter w;
    appendConnectivityList(list, w, count);
    out = QByteArray(w.data(), int(w.size()));
}

void unpackConnectivityList(NodeConnectivity& list, const char* bytes, int32_t count, int recordSize) {
    // The product is formed in size_t, 100 records of 40 bytes giving 4000; count must not be
    // negative, since the cast would make it huge.
    PackedReader in(bytes, size_t(count) * size_t(recordSize));
    list.points.reserve(list.points.size() + size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        ConnectivityPoint p;
        qint64 node = 0;
        in >> node >> p.area;
        p.other = uint64_t(node);
        if (recordSize == fullRecord) {
            double x = 0.0, y = 0.0, z = 0.0;
            in >> x >> y >> z;
            p.point = DVect3(x, y, z);
        }
        list.points.push_back(p);
    }
}

} // namespace morvellattice
