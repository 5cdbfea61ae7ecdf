#pragma once
// A drawing target that answers a pick with the object numbers given, for
// the field items' mouse-over texts; everything else is the plan target's.

#include "PlanTarget.h"

struct PickedTarget : PlanTarget {
    QList<unsigned> picked;
    QList<unsigned> getPIndices() override { return picked; }
};
