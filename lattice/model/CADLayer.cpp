/*
 * Supplies the display text of a layer's kind and the starting values of a freshly imported layer.
 */
#include "model/CADLayer.h"

#include <limits>

namespace morvellattice {

namespace {
// Indexed by the Kind value, so the order must follow the enum: kind 7 gives "Water Table".
const char* const kindNames[CADLayer::kindCount] = {
    "Free",        "Fixed",  "RollerX",       "RollerY", "Seam",  "Excavation", "Fluid",
    "Water Table", "Domain", "Exclude Joint", "RollerZ", "Joint", "None",
};
}

QString CADLayer::kindName(int kind) {
    // The range check guards the array access; 13 or -1 gives a null string.
    return kind >= 0 && kind < kindCount ? QString::fromLatin1(kindNames[kind]) : QString();
}

CADLayer CADLayer::fromDrawing(const QString& layerName, const QString& defaultMaterial) {
    CADLayer l;
    l.name = layerName;
    l.kind = Free;
    l.seamMaterial = defaultMaterial;
    l.sigma1 = DVect3(0.0, 90.0, 0.0);
    l.sigma2 = DVect3(0.0, 0.0, 0.0);
    l.sigma3 = DVect3(0.0, 0.0, 90.0);
    l.flatJointDiskRadiusMultiplier = 0.5;
    l.flatJointContactPoints = 3;
    l.maximumValue_ = std::numeric_limits<double>::min();
    return l;
}

CADLayer::~CADLayer() = default;

} // namespace morvellattice
