#pragma once
// The value limits of a contour: the rows "Lower Limit" and "Upper Limit" on
// parent, appended to list, each a number in [-largest, largest] showing
// lower and upper and wired both ways to item's slots setLowerLimit(const
// double&) and setUpperLimit(const double&) and its signals
// lowerLimitChanged(const double&) and upperLimitChanged(const double&).

#include "cassel/Entity.h"

class QObject;
class QWidget;

namespace limitrows {

void appendRows(morvel3d::AWList& list, QWidget* parent, QObject* item, double lower, double upper, double largest);

} // namespace limitrows
