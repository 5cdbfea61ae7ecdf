#pragma once
// Packed connectivity lists of the sub-lattice state file and of its
// gathering between processes, big-endian as a set-up QDataStream writes
// them: the record count (int32), then per point not yet used the other
// node index (int64), the face area and the centroid x, y, z (doubles); 40
// bytes a record. Files before minor 10 hold 16-byte records (index and
// area; the centroid restores as 0). The record size follows the version
// in force (StateVersion), for writing as for reading.

#include "sublattice/NodeConnectivity.h"

#include <QByteArray>

#include <cstdint>

namespace morvellattice {

class PackedWriter;

// 16 before minor 10, else 40.
int connectivityRecordSize();
// Appends count and the points of list whose used flag is clear; count is
// their number.
void appendConnectivityList(const NodeConnectivity& list, PackedWriter& out, int32_t count);
// The same into out, which is replaced.
void packConnectivityList(const NodeConnectivity& list, QByteArray& out, int32_t count);
// Decodes count records of recordSize (16 or 40) bytes from bytes and
// appends them to list with the used flag clear.
void unpackConnectivityList(NodeConnectivity& list, const char* bytes, int32_t count, int recordSize);

} // namespace morvellattice
