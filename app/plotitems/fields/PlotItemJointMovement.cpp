/*
 * Holds what the joint displacement items share: the permeable filter, the threshold, the relative
 * or total choice, the pick records and the rows and caption for them. A subclass's fill() calls
 * movement() for each spring, draws what passes and then calls addRecord(). Filter and threshold
 * regenerate from here, while a change of type is finished by the subclass, which owns the signal.
 */
#include "PlotItemJointMovement.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"

#include "core/ISpring.h"
#include "model/ModelData.h"

#include <cmath>
#include <limits>

using namespace morvel3d;

PlotItemJointMovement::PlotItemJointMovement(QObject* parent) : PlotItemJoint(parent) {}

void PlotItemJointMovement::setPermeableOnly(bool on) {
    if (on == permeableOnly_) return;
    permeableOnly_ = on;
    regenerateRequired(true);
}

void PlotItemJointMovement::setDisplacementThreshold(const double& threshold) {
    // A NaN equals nothing, itself included, so setting one counts as a change each time.
    if (threshold == displacementThreshold_ && !std::isnan(threshold)) return;
    displacementThreshold_ = threshold;
    regenerateRequired(true);
}

// Neither signals nor regenerates: on true the caller must emit its own type signal and ask for
// the regeneration.
bool PlotItemJointMovement::changeDisplacementType(int type) {
    if (type == displacementType_) return false;
    displacementType_ = type;
    return true;
}

bool PlotItemJointMovement::movement(const morvellattice::ILattice& lattice, const morvellattice::ISpring& spring,
                                     bool deltaFieldUnits, bool fieldUnits,
                                     JointSpringWalk::MovementParts& parts) const {
    const DVect3 delta = JointSpringWalk::relativeMovement(lattice, spring, displacementType_ != 0, deltaFieldUnits);
    // The limit applies to the whole movement before the split, not to the part shown. With a
    // normal part of 3 and a shear part of 4 the length is 5, so a threshold of 4.5 drops the
    // spring although both parts are below it. A length equal to the threshold is kept, a negative
    // threshold drops every spring, and parts stays unset on false.
    if (delta.mag() > displacementThreshold_) return false;
    parts = JointSpringWalk::jointMovement(lattice, spring, delta, fieldUnits);
    return true;
}

void PlotItemJointMovement::clear() {
    PlotItem::clear();
    // The records go together with the drawn objects, since picking matches the two by index.
    records_.clear();
}

void PlotItemJointMovement::addRecord(int64_t index, const morvellattice::ISpring& spring, double value) {
    JointValueRecord r;
    // Numbers start at 1 while indices start at 0: the record at index 0 gets number 1.
    r.number = uint32_t(records_.size()) + 1;
    r.springIndex = index;
    r.springId = spring.id();
    r.value = float(value);
    records_.push_back(r);
}

void PlotItemJointMovement::addMovementRows(AWList& list, QWidget* parent, const char* typeSlot,
                                            const char* typeSignal) {
    constexpr double largest = std::numeric_limits<double>::max();
    AttributeWidget* permeable = AttributeWidget::addRow(
        QStringLiteral("Permeable only"), QStringLiteral("Selects only fluid impermeable elements"), parent);
    permeable->addBoolTool(permeableOnly_);
    permeable->addStretchTool(1);
    permeable->boolConnect(this, SLOT(setPermeableOnly(bool)), SIGNAL(permeableOnlyChanged(bool)));
    list.append(permeable);
    AttributeWidget* threshold = AttributeWidget::addRow(
        QStringLiteral("Disp. mag. threshold "),
        QStringLiteral("Nodes with displacement above this threshold wll not be displayed"), parent);
    // The range spans all finite doubles so that the default of 1e30, in effect no threshold, fits
    // in the field.
    threshold->addDoubleTool(displacementThreshold_, -largest, largest);
    threshold->addStretchTool(1);
    threshold->doubleConnect(this, SLOT(setDisplacementThreshold(const double&)),
                             SIGNAL(displacementThresholdChanged(const double&)));
    list.append(threshold);
    AttributeWidget* type =
        AttributeWidget::addRow(QStringLiteral("Displacement Type"),
                                QStringLiteral("Specifies\\indicates total or relative displacement"), parent);
    type->addListTool({QStringLiteral("relative"), QStringLiteral("total")}, displacementType_);
    type->addStretchTool(1);
    // The slot and signal are looked up by name on this object at run time, so the subclass's own
    // can be connected from here.
    type->listConnect(this, typeSlot, typeSignal);
    list.append(type);
}

void PlotItemJointMovement::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    if (permeableOnly_) legend->add(painter, QStringLiteral("Permeable"), 0, false);
    const morvellattice::ModelData* model = modelData();
    // With type 1, the shear component and field units this gives " Total Shear (in)"; a subclass
    // that leaves the component empty gives " Relative (m)" for type 0 in metres.
    const QString line = (displacementType_ == 1 ? QStringLiteral(" Total") : QStringLiteral(" Relative")) +
                         componentCaption() +
                         (model && model->useFieldUnits ? QStringLiteral(" (in)") : QStringLiteral(" (m)"));
    legend->add(painter, line, 0, false);
    intersect_->renderCaption(painter, legend);
}
