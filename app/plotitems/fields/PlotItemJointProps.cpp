/*
 * Colours every joint spring the walk visits by one property of its joint or of the spring itself,
 * chosen by valueType_. Changing the choice, or the display or its contour, asks for a
 * regeneration, in which fill() reads the value through propertyOf() and stores a point and a pick
 * record side by side. The numbers 0 to 5 are shared by propertyOf(), the caption, the list in
 * addControls() and the save block, so a new property has to be added to the first three in the
 * same position, and existing numbers must keep their meaning for saved files.
 */
#include "PlotItemJointProps.h"

#include "cassel/AttContour.h"
#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"

#include "core/IJointProp.h"
#include "core/ISpring.h"
#include "model/ModelData.h"

#include <QDataStream>

using namespace morvel3d;

namespace {

// The spring must have a joint property, since it is dereferenced for every type, even for 3 to 5,
// which read the spring alone. Only the two strengths depend on field; the friction angle and the
// stiffnesses come back the same in either unit system. An unknown type gives 0.
double propertyOf(const morvellattice::ISpring& spring, int valueType, bool field) {
    const morvellattice::IJointProp& joint = *spring.jointProp();
    switch (valueType) {
    case 0:
        return joint.frictionAngle();
    case 1:
        return joint.tensileStrength(field);
    case 2:
        return joint.cohesion(field);
    case 3:
        return spring.normalStiffness();
    case 4:
        return spring.shearStiffness();
    case 5:
        return spring.isExcludedFromSubLattice() ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

} // namespace

PlotItemJointProps::PlotItemJointProps(QObject* parent) : PlotItemJoint(parent), pointDisplay_(1, nullptr, nullptr) {
    attachDisplay(pointDisplay_);
    auto again = [this] { regenerateRequired(true); };
    // With this as the context object, Qt drops the connections when the item is destroyed, so the
    // lambda cannot run on a dead item.
    connect(&pointDisplay_, &Entity::changed, this, again);
    connect(pointDisplay_.getAttContour(), &Entity::changed, this, again);
}

void PlotItemJointProps::setValueType(int type) {
    if (type == valueType_) return;
    valueType_ = type;
    emit valueTypeChanged(type);
    // The same points get values of another kind, so colours worked out for the old property no
    // longer hold.
    pointDisplay_.invalidateColors();
    regenerateRequired(true);
}

void PlotItemJointProps::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemJointProps*>(other);
    if (!o) return;
    setValueType(o->valueType_);
    intersect_->copy(o->intersect_);
}

void PlotItemJointProps::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    const morvellattice::ModelData* model = modelData();
    // Used for the strengths only; the stiffness lines carry a fixed unit because their values are
    // not converted. Without a model the metric unit is shown.
    const QString strength = model && model->useFieldUnits ? QStringLiteral(" (PSI)") : QStringLiteral(" (MPa)");
    QString line;
    switch (valueType_) {
    case 0:
        line = QStringLiteral("Friction angle");
        break;
    case 1:
        line = QStringLiteral("Tensile strength") + strength;
        break;
    case 2:
        line = QStringLiteral("Cohesion") + strength;
        break;
    case 3:
        line = QStringLiteral("Normal Stiffness GPa/m");
        break;
    case 4:
        line = QStringLiteral("Shear Stiffness GPa/m");
        break;
    case 5:
        line = QStringLiteral("Exclude from SB creation");
        break;
    default:
        // A type outside 0 to 5, which a file could bring in, leaves the line empty, and fill()
        // gives its points the value 0.
        break;
    }
    legend->add(painter, line, 0, false);
    intersect_->renderCaption(painter, legend);
}

AWList PlotItemJointProps::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* value =
        AttributeWidget::addRow(QStringLiteral("Display Value"), QStringLiteral("Joint property value"), parent);
    // The position in this list becomes valueType_, so the order must follow the cases of
    // propertyOf(): the third entry, Cohesion, is 2.
    value->addListTool({QStringLiteral("Friction Angle"), QStringLiteral("Tensile Strength"),
                        QStringLiteral("Cohesion"), QStringLiteral("Normal Stiffness"),
                        QStringLiteral("Shear Stiffness"), QStringLiteral("Exclude from SB creation")},
                       valueType_);
    value->addStretchTool(1);
    value->listConnect(this, SLOT(setValueType(int)), SIGNAL(valueTypeChanged(int)));
    list.append(value);
    list.append(intersect_->addControls(parent));
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemJointProps::save(QDataStream& stream) const {
    saveJointBlock(stream, QStringLiteral("PlotItemJointProps"), [&] { stream << qint32(valueType_); });
}

void PlotItemJointProps::restore(QDataStream& stream) {
    qint32 type = 0;
    // The type is read into a local first and applied through the setter, which does nothing if it
    // is already current.
    restoreJointBlock(
        stream, QStringLiteral("PlotItemJointProps"), [&] { stream >> type; }, [&] { setValueType(type); });
}

void PlotItemJointProps::clear() {
    PlotItem::clear();
    // The contour is cleared too, so that values of different size, such as angles and then
    // stiffnesses, do not share one colour range.
    pointDisplay_.getAttContour()->clear();
    records_.clear();
}

void PlotItemJointProps::fill() {
    // This item has no permeable filter, so the walk is set up without one.
    const WalkSetUp setUp = walkSetUp(false);
    if (!setUp.lattice) return;
    const JointSpringWalk::Settings& settings = setUp.settings;
    JointSpringWalk::run(setUp.global, settings, nullptr,
                         [&](int64_t, const morvellattice::ISpring& spring, const DVect3& point) {
                             const double value = propertyOf(spring, valueType_, settings.fieldUnits);
                             pointDisplay_.addPoint(point, value);
                             JointPropRecord r;
                             r.number = uint32_t(records_.size()) + 1;
                             // Ids are shown from 1: the spring with id 0 is listed as 1.
                             r.shownId = spring.id() + 1;
                             r.value = float(value);
                             // Exactly one record per point, which getSurfacePosition() and the
                             // picking by index depend on.
                             records_.push_back(r);
                             return true;
                         });
}

QStringList PlotItemJointProps::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const JointPropRecord* picked = pickedRecord(target, point, records_);
    if (!picked) return lines;
    const JointPropRecord& r = *picked;
    // The value is printed with three decimals and an exponent: a friction angle of 30 reads
    // 3.000e+01.
    lines << QStringLiteral("Spring ID %1 Value =  %2").arg(r.shownId).arg(double(r.value), 0, 'e', 3);
    return lines;
}

bool PlotItemJointProps::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    // The records stand in for the number of points here; with none, every n is refused before the
    // display is asked.
    if (n >= records_.size()) return false;
    if (out) *out = pointDisplay_.getVertex(int(n));
    return true;
}
