#pragma once
// What the spring items' tests share: a drawing target that answers a pick
// with the object numbers given, the lines under the mouse for object n,
// the item's own caption lines, the plot block of a class at a version
// (base data first or inside the block), a restore that tells whether the
// block was accepted, and the fixture's springs and nodes as the lattice's
// classes, to set their flags, flat joints and forces.

#include "PlanTarget.h"
#include "PlotItemFixture.h"

#include "support/EntityProbes.h"

#include "cassel/PlotItem.h"
#include "cassel/SaveBlock.h"

#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "core/Node.h"
#include "core/SpringData.h"

#include <QDataStream>

#include <functional>

namespace springtest {

struct PickedTarget : PlanTarget {
    QList<unsigned> picked;
    QList<unsigned> getPIndices() override { return picked; }
};

// Lines of the item under the mouse when the pick finds its object n.
inline QStringList over(morvel3d::PlotItem& item, unsigned n) {
    PickedTarget target;
    item.setFirstObjectNumber(100);
    item.setEndObjectNumber(100000);
    target.picked = {100 + n};
    return item.processMouseOver(&target, QPoint(175, 149));
}

// The item's own caption lines: the last count.
inline QStringList ownCaption(morvel3d::PlotItem& item, int count) {
    const QStringList all = testsupport::captionOf(item);
    return all.mid(all.size() - count);
}

// The block of class name at version with the fields write gives: the
// base's data first (baseFirst) or inside the block.
inline QByteArray block(const morvel3d::PlotItem& item, bool baseFirst, const char* name, quint32 version,
                        const std::function<void(QDataStream&)>& write) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    if (baseFirst) item.morvel3d::PlotItem::save(out);
    morvel3d::SaveBlock b(out, version, QLatin1String(name));
    if (!baseFirst) item.morvel3d::PlotItem::save(out);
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

inline morvellattice::SpringData& springAt(morvellattice::ILattice* lattice, int64_t i) {
    auto* s = const_cast<morvellattice::ISpring*>(lattice->spring(i));
    return s->spring()->dataPart("test");
}

inline morvellattice::Node& nodeAt(morvellattice::ILattice* lattice, int64_t i) {
    return *const_cast<morvellattice::INode*>(lattice->node(i))->node();
}

} // namespace springtest
