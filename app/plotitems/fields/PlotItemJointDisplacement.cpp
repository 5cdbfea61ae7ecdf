/*
 * Draws a coloured point on each joint spring whose movement passes the threshold, valued by the
 * signed normal part or the shear length of that movement. A change of type or component asks for
 * a regeneration; fill() then walks the joint springs, has the base split each movement, and adds
 * a point and a pick record together. Hovering and surface lookup rely on that pairing: record n
 * describes point n. The values are in the display unit from the start, so hovering prints them
 * unconverted.
 */
#include "PlotItemJointDisplacement.h"

#include "plotitems/attributes/BlockRestore.h"

#include "cassel/AttContour.h"
#include "cassel/AttributeWidget.h"

#include "core/ILattice.h"
#include "core/ISpring.h"
#include "model/ModelData.h"

#include <QDataStream>

using namespace morvel3d;

PlotItemJointDisplacement::PlotItemJointDisplacement(QObject* parent)
    : PlotItemJointMovement(parent), pointDisplay_(1, nullptr, nullptr) {
    // Done here and not in the base, whose constructor runs before pointDisplay_ exists.
    attachDisplay(pointDisplay_);
}

void PlotItemJointDisplacement::setDisplacementType(int type) {
    if (!changeDisplacementType(type)) return;
    emit displacementTypeChanged(type);
    regenerateRequired(true);
}

void PlotItemJointDisplacement::setDisplayShearMag(int shear) {
    if (shear == displayShearMag_) return;
    displayShearMag_ = shear;
    // The contour starts afresh because the colours now stand for another quantity: the normal
    // part has a sign, the shear part is a length.
    pointDisplay_.getAttContour()->clear();
    emit displayShearMagChanged(shear);
    regenerateRequired(true);
}

void PlotItemJointDisplacement::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemJointDisplacement*>(other);
    // Another class of item gives null here, and then only what PlotItem::copy() takes over is
    // copied.
    if (!o) return;
    permeableOnly_ = o->permeableOnly_;
    displacementThreshold_ = o->displacementThreshold_;
    setDisplacementType(o->displacementType_);
    setDisplayShearMag(o->displayShearMag_);
    intersect_->copy(o->intersect_);
}

QString PlotItemJointDisplacement::componentCaption() const {
    return displayShearMag_ != 0 ? QStringLiteral(" Shear") : QStringLiteral(" Normal");
}

AWList PlotItemJointDisplacement::addControls(QWidget* parent) {
    AWList list;
    addMovementRows(list, parent, SLOT(setDisplacementType(int)), SIGNAL(displacementTypeChanged(int)));
    AttributeWidget* component = AttributeWidget::addRow(QStringLiteral("Displacement Component"),
                                                         QStringLiteral("Select normal or shear displacement"), parent);
    // The list position is the stored value: 0 is normal, 1 is shear.
    component->addListTool({QStringLiteral("normal"), QStringLiteral("shear")}, displayShearMag_);
    component->addStretchTool(1);
    component->listConnect(this, SLOT(setDisplayShearMag(int)), SIGNAL(displayShearMagChanged(int)));
    list.append(component);
    list.append(intersect_->addControls(parent));
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemJointDisplacement::save(QDataStream& stream) const {
    saveJointBlock(stream, QStringLiteral("PlotItemJointDisplacement"), [&] {
        // restore() must read these in the same order and widths; qint32 keeps the integers at 32
        // bits whatever the platform's int is.
        stream << permeableOnly_ << displacementThreshold_ << qint32(displacementType_) << qint32(displayShearMag_);
    });
}

void PlotItemJointDisplacement::restore(QDataStream& stream) {
    bool permeable = false;
    double threshold = 1e30;
    qint32 type = 0, shear = 0;
    // The first function only reads into the locals, the second hands them to the setters, so
    // changed values announce themselves and regenerate as they do from the controls.
    restoreJointBlock(
        stream, QStringLiteral("PlotItemJointDisplacement"), [&] { stream >> permeable >> threshold >> type >> shear; },
        [&] {
            setPermeableOnly(permeable);
            setDisplacementThreshold(blockrestore::limitOrUnset(threshold, 1e30));
            setDisplacementType(type);
            setDisplayShearMag(shear);
        });
}

void PlotItemJointDisplacement::fill() {
    const WalkSetUp setUp = walkSetUp(permeableOnly_);
    if (!setUp.lattice) return;
    const morvellattice::ILattice& lattice = *setUp.lattice;
    const JointSpringWalk::Settings& settings = setUp.settings;
    JointSpringWalk::run(setUp.global, settings, nullptr,
                         [&](int64_t index, const morvellattice::ISpring& spring, const DVect3& point) {
                             // in inches in field units, the threshold likewise
                             JointSpringWalk::MovementParts parts;
                             // A spring over the threshold gets neither point nor record, and true
                             // is still returned so that the walk goes on to the next one. In
                             // field units a movement of 0.0254 m arrives here as 1 in, and a
                             // threshold of 0.5 leaves it out.
                             if (!movement(lattice, spring, settings.fieldUnits, settings.fieldUnits, parts))
                                 return true;
                             const double value = displayShearMag_ == 1 ? parts.shear.mag() : parts.normal;
                             pointDisplay_.addPoint(point, value);
                             // Must follow each addPoint(), with no exit between them, or the
                             // records would no longer match the points by index.
                             addRecord(index, spring, value);
                             return true;
                         });
}

QStringList PlotItemJointDisplacement::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const JointValueRecord* picked = pickedSpringRecord(target, point, records_, lines);
    if (!picked) return lines;
    const JointValueRecord& r = *picked;
    const morvellattice::ModelData* model = modelData();
    // Without a model the unit is unknown, so the lines gathered so far are returned without a
    // value.
    if (!model) return lines;
    lines << QStringLiteral("%1 displacement magnitude %2 %3")
                 .arg(displayShearMag_ == 0 ? QStringLiteral("Normal") : QStringLiteral("Shear"))
                 .arg(double(r.value), 0, 'g', -1)
                 .arg(model->useFieldUnits ? QStringLiteral("(in)") : QStringLiteral("(m)"));
    return lines;
}

bool PlotItemJointDisplacement::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    // n counts from 0 and is checked against the records, which are as many as the points; a null
    // out only asks whether point n exists.
    if (n >= records_.size()) return false;
    if (out) *out = pointDisplay_.getVertex(int(n));
    return true;
}
