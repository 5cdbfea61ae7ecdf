#pragma once
// What one generation of the model sketch hands its passes: the model
// description (read only), the frame of the model, the shape primitives,
// the element list and the labels, the Connected DFN setting, and where a
// pass reports a problem with the description (a warning box in the
// program, a recorder in tests).

#include "plotitems/sketch/SketchFrame.h"
#include "plotitems/sketch/SketchShapes.h"

#include <QString>
#include <functional>

namespace morvel3d {
class AttList;
class DI2Labels;
} // namespace morvel3d

namespace morvellattice {
class ModelData;
}

struct SketchContext {
    const morvellattice::ModelData& model;
    SketchFrame frame;
    SketchShapes& shapes;
    morvel3d::AttList& elements;
    morvel3d::DI2Labels& labels;
    bool connectedOnly = false;
    // (title, text): shown once by the item for each distinct text.
    std::function<void(const QString&, const QString&)> warn;

    // The element's index, created (switched on) when missing.
    int element(const QString& name) const;
    bool isOn(int element) const;
};
