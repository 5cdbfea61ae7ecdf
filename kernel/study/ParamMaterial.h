#pragma once
// The varied values of one rock-table material in a parametric study: the
// Young's modulus, UCS, tensile strength and fracture toughness, each drawn
// from its distribution for every realisation. The project file keeps the
// spreads and distribution names; the means come from the rock table.

#include "model/Distribution.h"

#include <QString>

namespace morvellattice {

class ParamMaterial {
public:
    ParamMaterial() = default;
    // Inactive, with the name and the four distributions given.
    ParamMaterial(const QString& name, const Distribution& youngs, const Distribution& ucs,
                  const Distribution& tensStrength, const Distribution& fracToughness)
        : name(name), youngs(youngs), ucs(ucs), tensStrength(tensStrength), fracToughness(fracToughness) {}

    // Inactive, no name, every distribution zero with no name.
    void reset() { *this = ParamMaterial(); }

    bool active = false; // the material varies
    QString name;        // key of the rock table
    Distribution youngs;
    Distribution ucs;
    Distribution tensStrength;
    Distribution fracToughness;
};

} // namespace morvellattice
