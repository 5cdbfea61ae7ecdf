#pragma once
// A drawing target that answers a pick with the object numbers given, for
// the sub-lattice items' mouse-over texts; everything else is the plan
// target's.

#include "PlanTarget.h"

#include "cassel/PlotItem.h"

struct PickedTarget : PlanTarget {
    QList<unsigned> picked;
    QList<unsigned> getPIndices() override { return picked; }
};

// The item's lines when the pick finds its object n of objects drawn.
inline QStringList mouseOver(morvel3d::PlotItem& item, unsigned n, unsigned objects) {
    PickedTarget target;
    item.setFirstObjectNumber(100);
    item.setEndObjectNumber(100 + objects);
    target.picked = {100 + n};
    return item.processMouseOver(&target, QPoint(10, 10));
}
