#pragma once
// What the fluid and cluster items' tests share: the fixture's fluid joints
// and pipes as the model holds them (the items read them const; the tests
// set the values the items draw), the item's legend lines, and its block
// written and read back.

#include "PlotItemFixture.h"

#include "EntityProbes.h"

#include "cassel/RenderTargetNull.h"

#include "core/ILattice.h"
#include "core/ISpring.h"
#include "fluid/ICluster.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"
#include "fluid/IPipe.h"

#include <QByteArray>
#include <QDataStream>

#include <algorithm>
#include <string>
#include <vector>

namespace fluiditemtest {

inline std::vector<morvellattice::IFJoint*> joints(plotitemtest::PlotItemFixture& f) {
    std::vector<morvellattice::IFJoint*> list;
    morvellattice::IFJointContainer* c = f.global()->getFluidJoints();
    for (uint64_t i = 0; c && i < c->getNumberFJoints(); ++i)
        list.push_back(const_cast<morvellattice::IFJoint*>(c->getFJoint(i)));
    return list;
}

// The item's own legend lines: the last n, after its display items', one
// per line.
template <class Item> std::string captionTail(Item& item, int n) {
    const QStringList lines = testsupport::captionOf(item);
    return lines.mid(std::max(0, int(lines.size()) - n)).join(QLatin1Char('\n')).toStdString();
}

// A target whose last pick found the given display numbers.
class PickedTarget : public morvel3d::RenderTargetNull {
public:
    QList<unsigned> getPIndices() override { return picked; }
    QList<unsigned> picked;
};

// The item's save, read back by a fresh item of the same class.
template <class Item> void roundTrip(const Item& from, Item& to) {
    const QByteArray bytes = testsupport::saved(from);
    QDataStream in(bytes);
    to.restore(in);
}

} // namespace fluiditemtest
