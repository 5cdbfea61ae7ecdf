#pragma once
// What the tests of the zone-stress and node items share: an item's own
// caption lines, a plot block written by hand after the base's, a restore
// that says whether the block was taken, and the mouse-over lines of a
// picked object.

#include "PickedTarget.h"

#include "support/EntityProbes.h"

#include "cassel/PlotItem.h"
#include "cassel/SaveBlock.h"

#include <QByteArray>
#include <QDataStream>
#include <QStringList>

#include <exception>
#include <functional>

namespace fieldtest {

// The item's own caption lines: the last count, after its displays'.
inline QStringList ownCaption(morvel3d::PlotItem& item, int count) {
    const QStringList all = testsupport::captionOf(item);
    return all.mid(all.size() - count);
}

// The base's block of item, then a block name at version with the fields
// that write gives.
inline QByteArray block(const morvel3d::PlotItem& item, const char* name, quint32 version,
                        const std::function<void(QDataStream&)>& write) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    item.morvel3d::PlotItem::save(out);
    morvel3d::SaveBlock b(out, version, QLatin1String(name));
    write(out);
    return bytes;
}

// Restores bytes into item; whether it was accepted.
inline bool restored(morvel3d::PlotItem& item, const QByteArray& bytes) {
    QDataStream in(bytes);
    try {
        item.restore(in);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Lines of the item under the mouse when the pick finds its object n.
inline QStringList over(morvel3d::PlotItem& item, unsigned n, unsigned objects) {
    PickedTarget target;
    item.setFirstObjectNumber(100);
    item.setEndObjectNumber(100 + objects);
    target.picked = {100 + n};
    return item.processMouseOver(&target, QPoint(175, 149));
}

} // namespace fieldtest
