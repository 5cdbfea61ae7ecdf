/*
 * Saves an item to bytes in the caller's stream version, ready for rollback.
 */
#include "plotitems/fluid/FluidItemGuard.h"

#include "cassel/Entity.h"

QByteArray FluidItemGuard::snapshot(const morvel3d::Entity& item, int version) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(version);
    item.save(out);
    return bytes;
}
