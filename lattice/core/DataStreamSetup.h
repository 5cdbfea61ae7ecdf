#pragma once
// The one place where packed entity records fix their QDataStream format:
// Qt 5.15 encoding, big-endian integers, doubles as 8 bytes, bool as 1 byte.

class QDataStream;

namespace morvellattice {

void setupDataStream(QDataStream& stream);

} // namespace morvellattice
