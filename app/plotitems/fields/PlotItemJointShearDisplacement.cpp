/*
 * Draws the shear part of each joint spring's movement as a line without an arrow head, coloured
 * by its length. Two units run side by side: the movement, the threshold and the pick records stay
 * in metres, while the drawn vector and the hover text are turned into inches in field units. The
 * display may refuse a vector, so fill() makes a record only after one was accepted, and hovering
 * and surface lookup count on that.
 */
#include "PlotItemJointShearDisplacement.h"

#include "plotitems/attributes/BlockRestore.h"

#include "cassel/AttributeWidget.h"
#include "cassel/CutPlaneInformation.h"

#include "core/ILattice.h"
#include "core/ISpring.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include <QDataStream>

using namespace morvel3d;
using morvellattice::units::inchesPerMetre;

PlotItemJointShearDisplacement::PlotItemJointShearDisplacement(QObject* parent)
    : PlotItemJointMovement(parent), vectorDisplay_(nullptr) {
    // The display is a member of this class, so it can be attached only now, after the base has
    // been constructed.
    attachDisplay(vectorDisplay_);
    vectorDisplay_.setColorByMagnitude(true);
    vectorDisplay_.setArrowHead(false);
    vectorDisplay_.setArrowQuality(8);
}

void PlotItemJointShearDisplacement::setDispType(int type) {
    // The base stores the type; the signal and the regeneration follow only on a real change,
    // which also stops the control and the item from calling each other in turn.
    if (!changeDisplacementType(type)) return;
    emit dispTypeChanged(type);
    regenerateRequired(true);
}

void PlotItemJointShearDisplacement::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemJointShearDisplacement*>(other);
    if (!o) return;
    // The base's settings are taken over here, because PlotItem::copy() does not know them.
    permeableOnly_ = o->permeableOnly_;
    displacementThreshold_ = o->displacementThreshold_;
    setDispType(o->displacementType_);
    intersect_->copy(o->intersect_);
}

AWList PlotItemJointShearDisplacement::addControls(QWidget* parent) {
    AWList list;
    addMovementRows(list, parent, SLOT(setDispType(int)), SIGNAL(dispTypeChanged(int)));
    list.append(intersect_->addControls(parent));
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemJointShearDisplacement::save(QDataStream& stream) const {
    // Same layout as restore() reads: bool, double, then a 32-bit integer.
    saveJointBlock(stream, QStringLiteral("PlotItemJointShearDisplacement"),
                   [&] { stream << permeableOnly_ << displacementThreshold_ << qint32(displacementType_); });
}

void PlotItemJointShearDisplacement::restore(QDataStream& stream) {
    bool permeable = false;
    double threshold = 1e30;
    qint32 type = 0;
    restoreJointBlock(
        stream, QStringLiteral("PlotItemJointShearDisplacement"), [&] { stream >> permeable >> threshold >> type; },
        [&] {
            setPermeableOnly(permeable);
            // Goes through the helper because a file may hold a NaN, which then becomes 1e30, in
            // effect no threshold.
            setDisplacementThreshold(blockrestore::limitOrUnset(threshold, 1e30));
            setDispType(type);
        });
}

void PlotItemJointShearDisplacement::fill() {
    const WalkSetUp setUp = walkSetUp(permeableOnly_);
    if (!setUp.lattice) return;
    const CutPlaneInformation& cut = getCutPlaneInformation();
    const morvellattice::ILattice& lattice = *setUp.lattice;
    const JointSpringWalk::Settings& settings = setUp.settings;
    // Scales only the drawn vector. A shear of 0.0254 m is drawn with length 1 in field units,
    // while its record keeps 0.0254.
    const double drawScale = settings.fieldUnits ? inchesPerMetre : 1.0;
    JointSpringWalk::run(setUp.global, settings, nullptr,
                         [&](int64_t index, const morvellattice::ISpring& spring, const DVect3& point) {
                             // always in metres, the threshold likewise
                             JointSpringWalk::MovementParts parts;
                             // The first flag is false even in field units, so the movement and
                             // the threshold are compared in metres; the second only tells the
                             // split which unit the end positions have.
                             if (!movement(lattice, spring, false, settings.fieldUnits, parts)) return true;
                             // a record only for an arrow the display kept, so that arrow n is record n
                             if (!vectorDisplay_.addVector(cut, point, parts.shear * drawScale, 0, false)) return true;
                             // Stores the unscaled length, which processMouseOver() converts;
                             // storing the drawn length would convert it twice.
                             addRecord(index, spring, parts.shear.mag());
                             return true;
                         });
}

QStringList PlotItemJointShearDisplacement::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const JointValueRecord* picked = pickedSpringRecord(target, point, records_, lines);
    if (!picked) return lines;
    const JointValueRecord& r = *picked;
    const morvellattice::ModelData* model = modelData();
    if (!model) return lines;
    // The factor is applied here because the record is in metres: 0.0254 is shown as about 1 (in).
    if (model->useFieldUnits)
        lines
            << QStringLiteral("Shear displacement magnitude %1 (in)").arg(double(r.value) * inchesPerMetre, 0, 'g', -1);
    else
        lines << QStringLiteral("Shear displacement magnitude %1 (m)").arg(double(r.value), 0, 'g', -1);
    return lines;
}

bool PlotItemJointShearDisplacement::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    // Record n belongs to the nth vector the display kept, not to the nth spring of the walk, so n
    // can be used directly.
    if (out) *out = vectorDisplay_.getPosition(int(n));
    return true;
}
