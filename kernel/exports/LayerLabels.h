#pragma once
// The layer labels of the exports: of a lattice node, "Casing", "Cement",
// "Layer n-material" (its region's seam) or "Main Rock"; of a point (model
// units), that of the last seam, in model order, whose volume holds it,
// else "Main Rock". In double quotes unless quoted is false, and then
// quoted only when the label holds a separator, a quote or a line break.

#include "gorsk/Vector.h"

#include <QString>

namespace morvellattice {

class INode;
class ModelData;

class LayerLabels {
public:
    // data may be null: every label is "Main Rock" (or the node's casing or
    // cement).
    explicit LayerLabels(const ModelData* data) : data_(data) {}
    QString of(const INode* node, bool quoted) const;
    QString of(const DVect3& point, bool quoted) const;

private:
    const ModelData* data_;
};

} // namespace morvellattice
