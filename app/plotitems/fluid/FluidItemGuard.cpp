#include "plotitems/fluid/FluidItemGuard.h"

#include "cassel/Entity.h"

#include <QtGlobal>

void FluidItemGuard::report(const QString& item, const QString& what) {
    if (reported_) return;
    reported_ = true;
    qWarning("%s: drawing failed and the item was cleared: %s", qPrintable(item), qPrintable(what));
}

QByteArray FluidItemGuard::snapshot(const morvel3d::Entity& item, int version) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(version);
    item.save(out);
    return bytes;
}
