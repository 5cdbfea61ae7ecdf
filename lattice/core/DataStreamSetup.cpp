/*
 * Sets version, byte order and precision explicitly, so the bytes do not follow the stream's
 * defaults.
 */
#include "core/DataStreamSetup.h"

#include <QDataStream>

namespace morvellattice {

void setupDataStream(QDataStream& stream) {
    stream.setVersion(QDataStream::Qt_5_15);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

} // namespace morvellattice
