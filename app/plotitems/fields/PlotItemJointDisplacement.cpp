#include "PlotItemJointDisplacement.h"

#include "BlockRestore.h"

#include "cassel/AttContour.h"
#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"

#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

#include <QDataStream>

#include <cmath>

using namespace morvel3d;
using morvellattice::Kernel;

PlotItemJointDisplacement::PlotItemJointDisplacement(QObject* parent)
    : PlotItemJoint(parent), pointDisplay_(1, nullptr, nullptr) {
    attachDisplay(pointDisplay_);
}

void PlotItemJointDisplacement::setPermeableOnly(bool on) {
    if (on == permeableOnly_) return;
    permeableOnly_ = on;
    regenerateRequired(true);
}

void PlotItemJointDisplacement::setDisplacementThreshold(const double& threshold) {
    if (threshold == displacementThreshold_ && !std::isnan(threshold)) return;
    displacementThreshold_ = threshold;
    regenerateRequired(true);
}

void PlotItemJointDisplacement::setDisplacementType(int type) {
    if (type == displacementType_) return;
    displacementType_ = type;
    emit displacementTypeChanged(type);
    regenerateRequired(true);
}

void PlotItemJointDisplacement::setDisplayShearMag(int shear) {
    if (shear == displayShearMag_) return;
    displayShearMag_ = shear;
    pointDisplay_.getAttContour()->clear();
    emit displayShearMagChanged(shear);
    regenerateRequired(true);
}

void PlotItemJointDisplacement::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemJointDisplacement*>(other);
    if (!o) return;
    permeableOnly_ = o->permeableOnly_;
    displacementThreshold_ = o->displacementThreshold_;
    setDisplacementType(o->displacementType_);
    setDisplayShearMag(o->displayShearMag_);
    intersect_->copy(o->intersect_);
}

void PlotItemJointDisplacement::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    if (permeableOnly_) legend->add(painter, QStringLiteral("Permeable"), 0, false);
    const morvellattice::ModelData* model = modelData();
    const QString line = displacementTypeCaption(displacementType_) +
                         (displayShearMag_ != 0 ? QStringLiteral(" Shear") : QStringLiteral(" Normal")) +
                         (model && model->useFieldUnits ? QStringLiteral(" (in)") : QStringLiteral(" (m)"));
    legend->add(painter, line, 0, false);
    intersect_->renderCaption(painter, legend);
}

AWList PlotItemJointDisplacement::addControls(QWidget* parent) {
    AWList list;
    addDisplacementRows(list, parent, permeableOnly_, displacementThreshold_, displacementType_,
                        SLOT(setDisplacementType(int)), SIGNAL(displacementTypeChanged(int)));
    AttributeWidget* component = AttributeWidget::addRow(QStringLiteral("Displacement Component"),
                                                         QStringLiteral("Select normal or shear displacement"), parent);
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
        stream << permeableOnly_ << displacementThreshold_ << qint32(displacementType_) << qint32(displayShearMag_);
    });
}

void PlotItemJointDisplacement::restore(QDataStream& stream) {
    bool permeable = false;
    double threshold = 1e30;
    qint32 type = 0, shear = 0;
    restoreJointBlock(
        stream, QStringLiteral("PlotItemJointDisplacement"), [&] { stream >> permeable >> threshold >> type >> shear; },
        [&] {
            setPermeableOnly(permeable);
            setDisplacementThreshold(blockrestore::limitOrUnset(threshold, 1e30));
            setDisplacementType(type);
            setDisplayShearMag(shear);
        });
}

void PlotItemJointDisplacement::clear() {
    PlotItem::clear();
    records_.clear();
}

void PlotItemJointDisplacement::fill() {
    const WalkSetUp setUp = walkSetUp(permeableOnly_);
    if (!setUp.lattice) return;
    const morvellattice::ILattice& lattice = *setUp.lattice;
    const JointSpringWalk::Settings& settings = setUp.settings;
    JointSpringWalk::run(
        setUp.global, settings, nullptr, [&](int64_t index, const morvellattice::ISpring& spring, const DVect3& point) {
            // in inches in field units, the threshold likewise
            const DVect3 delta =
                JointSpringWalk::relativeMovement(lattice, spring, displacementType_ != 0, settings.fieldUnits);
            if (delta.mag() > displacementThreshold_) return true;
            const JointSpringWalk::MovementParts parts =
                JointSpringWalk::jointMovement(lattice, spring, delta, settings.fieldUnits);
            const double value = displayShearMag_ == 1 ? parts.shear.mag() : parts.normal;
            pointDisplay_.addPoint(point, value);
            JointValueRecord r;
            r.number = uint32_t(records_.size()) + 1;
            r.springIndex = index;
            r.springId = spring.id();
            r.value = float(value);
            records_.push_back(r);
            return true;
        });
}

QStringList PlotItemJointDisplacement::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const JointValueRecord* picked = pickedRecord(target, point, records_);
    if (!picked) return lines;
    const JointValueRecord& r = *picked;
    addSpringLine(lines, r.springIndex, r.springId);
    const morvellattice::ModelData* model = modelData();
    if (!model) return lines;
    lines << QStringLiteral("%1 displacement magnitude %2 %3")
                 .arg(displayShearMag_ == 0 ? QStringLiteral("Normal") : QStringLiteral("Shear"))
                 .arg(double(r.value), 0, 'g', -1)
                 .arg(model->useFieldUnits ? QStringLiteral("(in)") : QStringLiteral("(m)"));
    return lines;
}

bool PlotItemJointDisplacement::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    if (out) *out = pointDisplay_.getVertex(int(n));
    return true;
}
