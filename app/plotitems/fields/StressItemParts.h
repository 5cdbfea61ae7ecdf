#pragma once
// What the two zone-stress items share: their reference minimum stress
// taken from the kernel's model description, the "Current minus Stored"
// control row and the unit line of their captions.

#include "cassel/AttributeWidget.h"

class QObject;
class QPainter;
class QWidget;

namespace morvel3d {
class LegendBase;
}

namespace morvellattice {
class ModelData;
class OverrideRefMinStress;
} // namespace morvellattice

namespace stressitem {

// The kernel's model description, null without one.
const morvellattice::ModelData* modelData();
// A new reference from the description (0 Pa without one).
morvellattice::OverrideRefMinStress* makeReference();
// The reference follows the description, when there is one.
void followModel(morvellattice::OverrideRefMinStress& reference);
// The row "Current minus Stored" on receiver's setDeltaCurrentStored and
// deltaCurrentStoredChanged.
morvel3d::AttributeWidget* deltaRow(bool on, QObject* receiver, QWidget* parent);
// "Stress (psi)" or "Stress (Pa)" by the description's unit system;
// false (no line) without a description.
bool unitLine(QPainter& painter, morvel3d::LegendBase* legend);

} // namespace stressitem
