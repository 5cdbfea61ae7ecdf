#include "PlotItemJointDisplacement.h"

#include "BlockRestore.h"
#include "JointSpringWalk.h"

#include "cassel/AttContour.h"
#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "core/IJointProp.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

#include <QDataStream>

#include <cmath>
#include <limits>

using namespace morvel3d;
using morvellattice::Kernel;

namespace {

constexpr double largest = std::numeric_limits<double>::max();

const morvellattice::ModelData* modelData() { return Kernel::me_ ? Kernel::me_->modelData() : nullptr; }

} // namespace

PlotItemJointDisplacement::PlotItemJointDisplacement(QObject* parent)
    : PlotItem(parent, 0), pointDisplay_(1, nullptr, nullptr), intersect_(new AttJointIntersect(this)) {
    insertEntityPrivate(nullptr, &pointDisplay_);
    connect(&pointDisplay_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    if (Kernel::me_) connect(Kernel::me_, &Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
    intersect_->setSkipOperation(0x6000, true);
    connect(intersect_, &AttJointIntersect::regenerateRequired, this, [this] { regenerateRequired(true); });
}

PlotItemJointDisplacement::~PlotItemJointDisplacement() { delete intersect_; }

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
    const QString line = (displacementType_ == 1 ? QStringLiteral(" Total") : QStringLiteral(" Relative")) +
                         (displayShearMag_ != 0 ? QStringLiteral(" Shear") : QStringLiteral(" Normal")) +
                         (model && model->useFieldUnits ? QStringLiteral(" (in)") : QStringLiteral(" (m)"));
    legend->add(painter, line, 0, false);
    intersect_->renderCaption(painter, legend);
}

AWList PlotItemJointDisplacement::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* permeable = AttributeWidget::addRow(
        QStringLiteral("Permeable only"), QStringLiteral("Selects only fluid impermeable elements"), parent);
    permeable->addBoolTool(permeableOnly_);
    permeable->addStretchTool(1);
    permeable->boolConnect(this, SLOT(setPermeableOnly(bool)), SIGNAL(permeableOnlyChanged(bool)));
    list.append(permeable);
    AttributeWidget* threshold = AttributeWidget::addRow(
        QStringLiteral("Disp. mag. threshold "),
        QStringLiteral("Nodes with displacement above this threshold wll not be displayed"), parent);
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
    type->listConnect(this, SLOT(setDisplacementType(int)), SIGNAL(displacementTypeChanged(int)));
    list.append(type);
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
    PlotItem::save(stream);
    SaveBlock block(stream, 1, QStringLiteral("PlotItemJointDisplacement"));
    stream << permeableOnly_ << displacementThreshold_ << qint32(displacementType_) << qint32(displayShearMag_);
    intersect_->save(stream);
}

void PlotItemJointDisplacement::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 1, QStringLiteral("PlotItemJointDisplacement"));
        bool permeable = false;
        double threshold = 1e30;
        qint32 type = 0, shear = 0;
        stream >> permeable >> threshold >> type >> shear;
        blockrestore::checkStream(stream, QStringLiteral("PlotItemJointDisplacement"));
        if (block.version() >= 1) intersect_->restore(stream);
        block.end();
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

void PlotItemJointDisplacement::generate(RenderTarget* target) {
    clear();
    PlotItem::generate(target);
    // a failure leaves no pick records behind (the base empties the displays and reports it)
    try {
        fill();
    } catch (...) {
        clear();
        throw;
    }
}

void PlotItemJointDisplacement::fill() {
    Kernel* kernel = Kernel::me_;
    auto* global = kernel ? const_cast<morvellattice::IGlobal*>(kernel->getGlobal()) : nullptr;
    const morvellattice::ModelData* model = kernel ? kernel->modelData() : nullptr;
    if (!global || !model || !global->getLattice()) return;
    const morvellattice::ILattice& lattice = *global->getLattice();
    JointSpringWalk::Settings settings;
    settings.fieldUnits = model->useFieldUnits;
    settings.atCentre = intersect_->getIntersectAt() != AttJointIntersect::AtIntersection;
    settings.permeableOnly = permeableOnly_;
    JointSpringWalk::run(
        global, settings, nullptr, [&](int64_t index, const morvellattice::ISpring& spring, const DVect3& point) {
            // in inches in field units, the threshold likewise
            const DVect3 delta =
                JointSpringWalk::relativeMovement(lattice, spring, displacementType_ != 0, settings.fieldUnits);
            if (delta.mag() > displacementThreshold_) return true;
            const DVect3 p1 = lattice.nodePosition(spring.end1(), settings.fieldUnits);
            const DVect3 p2 = lattice.nodePosition(spring.end2(), settings.fieldUnits);
            const JointSpringWalk::MovementParts parts =
                JointSpringWalk::splitMovement(delta, spring.jointProp()->normal(), spring.normalDirection(), p1, p2);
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
    const int n = getObjectNumber(target, point, 0, false);
    if (n < 0 || size_t(n) >= records_.size() || records_[size_t(n)].number == 0) return lines;
    const JointValueRecord& r = records_[size_t(n)];
    const morvellattice::ISpring* spring = JointSpringWalk::find(r.springIndex, r.springId);
    if (spring && spring->jointProp())
        lines << QStringLiteral("Spring Id %1 Joint %2-%3")
                     .arg(r.springId)
                     .arg(QString::fromStdString(spring->jointProp()->name()))
                     .arg(spring->jointNumber());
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
