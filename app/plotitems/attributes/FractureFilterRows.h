#pragma once
// The fracture switches of the microcrack contours: the rows "Include
// Natural Fractures" (tool tip "Include DFN") and "Include Open Fractures"
// on parent, appended to list, showing natural and open and wired both ways
// to item's slots setIncludeNaturalFractures(bool) and
// setIncludeOpenFractures(bool) and its signals
// includeNaturalFracturesChanged(bool) and includeOpenFracturesChanged(bool).

#include "cassel/Entity.h"

class QObject;
class QWidget;

namespace fracturefilter {

// Returns the open fractures' row.
morvel3d::AttributeWidget* appendRows(morvel3d::AWList& list, QWidget* parent, QObject* item, bool natural, bool open);

} // namespace fracturefilter
