#pragma once
// The varied values of one fluid-table fluid in a parametric study: flow
// behaviour index, viscosity and flow consistency index. The project file
// keeps the spreads and distribution names; the means come from the fluid
// table.

#include "model/Distribution.h"

#include <QString>

namespace morvellattice {

class ParamFluid {
public:
    ParamFluid() = default;
    // Inactive, with the name and the three distributions given.
    ParamFluid(const QString& name, const Distribution& flowBehaviorIndex, const Distribution& viscosity,
               const Distribution& flowConsistencyIndex)
        : name(name), flowBehaviorIndex(flowBehaviorIndex), viscosity(viscosity),
          flowConsistencyIndex(flowConsistencyIndex) {}

    // Inactive, no name, every distribution zero with no name.
    void reset() { *this = ParamFluid(); }

    bool active = false; // the fluid varies
    QString name;        // key of the fluid table
    Distribution flowBehaviorIndex;
    Distribution viscosity;
    Distribution flowConsistencyIndex;
};

} // namespace morvellattice
