#include "PlotItemJointShearDisplacement.h"

#include "BlockRestore.h"
#include "JointSpringWalk.h"

#include "cassel/AttributeWidget.h"
#include "cassel/CutPlaneInformation.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "core/IJointProp.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include <QDataStream>

#include <cmath>
#include <limits>

using namespace morvel3d;
using morvellattice::Kernel;
using morvellattice::units::inchesPerMetre;

namespace {

constexpr double largest = std::numeric_limits<double>::max();

const morvellattice::ModelData* modelData() { return Kernel::me_ ? Kernel::me_->modelData() : nullptr; }

} // namespace

PlotItemJointShearDisplacement::PlotItemJointShearDisplacement(QObject* parent)
    : PlotItem(parent, 0), vectorDisplay_(nullptr), intersect_(new AttJointIntersect(this)) {
    insertEntityPrivate(nullptr, &vectorDisplay_);
    connect(&vectorDisplay_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    if (Kernel::me_) connect(Kernel::me_, &Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
    vectorDisplay_.setColorByMagnitude(true);
    vectorDisplay_.setArrowHead(false);
    vectorDisplay_.setArrowQuality(8);
    intersect_->setSkipOperation(0x6000, true);
    connect(intersect_, &AttJointIntersect::regenerateRequired, this, [this] { regenerateRequired(true); });
}

PlotItemJointShearDisplacement::~PlotItemJointShearDisplacement() { delete intersect_; }

void PlotItemJointShearDisplacement::setPermeableOnly(bool on) {
    if (on == permeableOnly_) return;
    permeableOnly_ = on;
    regenerateRequired(true);
}

void PlotItemJointShearDisplacement::setDisplacementThreshold(const double& threshold) {
    if (threshold == displacementThreshold_ && !std::isnan(threshold)) return;
    displacementThreshold_ = threshold;
    regenerateRequired(true);
}

void PlotItemJointShearDisplacement::setDispType(int type) {
    if (type == displacementType_) return;
    displacementType_ = type;
    emit dispTypeChanged(type);
    regenerateRequired(true);
}

void PlotItemJointShearDisplacement::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemJointShearDisplacement*>(other);
    if (!o) return;
    permeableOnly_ = o->permeableOnly_;
    displacementThreshold_ = o->displacementThreshold_;
    setDispType(o->displacementType_);
    intersect_->copy(o->intersect_);
}

void PlotItemJointShearDisplacement::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    if (permeableOnly_) legend->add(painter, QStringLiteral("Permeable"), 0, false);
    const morvellattice::ModelData* model = modelData();
    const QString line = (displacementType_ == 1 ? QStringLiteral(" Total") : QStringLiteral(" Relative")) +
                         (model && model->useFieldUnits ? QStringLiteral(" (in)") : QStringLiteral(" (m)"));
    legend->add(painter, line, 0, false);
    intersect_->renderCaption(painter, legend);
}

AWList PlotItemJointShearDisplacement::addControls(QWidget* parent) {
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
    type->listConnect(this, SLOT(setDispType(int)), SIGNAL(dispTypeChanged(int)));
    list.append(type);
    list.append(intersect_->addControls(parent));
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemJointShearDisplacement::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 1, QStringLiteral("PlotItemJointShearDisplacement"));
    stream << permeableOnly_ << displacementThreshold_ << qint32(displacementType_);
    intersect_->save(stream);
}

void PlotItemJointShearDisplacement::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 1, QStringLiteral("PlotItemJointShearDisplacement"));
        bool permeable = false;
        double threshold = 1e30;
        qint32 type = 0;
        stream >> permeable >> threshold >> type;
        blockrestore::checkStream(stream, QStringLiteral("PlotItemJointShearDisplacement"));
        if (block.version() >= 1) intersect_->restore(stream);
        block.end();
        setPermeableOnly(permeable);
        setDisplacementThreshold(blockrestore::limitOrUnset(threshold, 1e30));
        setDispType(type);
    });
}

void PlotItemJointShearDisplacement::clear() {
    PlotItem::clear();
    records_.clear();
}

void PlotItemJointShearDisplacement::generate(RenderTarget* target) {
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

void PlotItemJointShearDisplacement::fill() {
    Kernel* kernel = Kernel::me_;
    auto* global = kernel ? const_cast<morvellattice::IGlobal*>(kernel->getGlobal()) : nullptr;
    const morvellattice::ModelData* model = kernel ? kernel->modelData() : nullptr;
    if (!global || !model || !global->getLattice()) return;
    const CutPlaneInformation& cut = getCutPlaneInformation();
    const morvellattice::ILattice& lattice = *global->getLattice();
    JointSpringWalk::Settings settings;
    settings.fieldUnits = model->useFieldUnits;
    settings.atCentre = intersect_->getIntersectAt() != AttJointIntersect::AtIntersection;
    settings.permeableOnly = permeableOnly_;
    const double drawScale = settings.fieldUnits ? inchesPerMetre : 1.0;
    JointSpringWalk::run(
        global, settings, nullptr, [&](int64_t index, const morvellattice::ISpring& spring, const DVect3& point) {
            // always in metres, the threshold likewise
            const DVect3 delta = JointSpringWalk::relativeMovement(lattice, spring, displacementType_ != 0, false);
            if (delta.mag() > displacementThreshold_) return true;
            const DVect3 p1 = lattice.nodePosition(spring.end1(), settings.fieldUnits);
            const DVect3 p2 = lattice.nodePosition(spring.end2(), settings.fieldUnits);
            const JointSpringWalk::MovementParts parts =
                JointSpringWalk::splitMovement(delta, spring.jointProp()->normal(), spring.normalDirection(), p1, p2);
            // a record only for an arrow the display kept, so that arrow n is record n
            if (!vectorDisplay_.addVector(cut, point, parts.shear * drawScale, 0, false)) return true;
            JointValueRecord r;
            r.number = uint32_t(records_.size()) + 1;
            r.springIndex = index;
            r.springId = spring.id();
            r.value = float(parts.shear.mag());
            records_.push_back(r);
            return true;
        });
}

QStringList PlotItemJointShearDisplacement::processMouseOver(RenderTarget* target, const QPoint& point) {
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
    if (model->useFieldUnits)
        lines
            << QStringLiteral("Shear displacement magnitude %1 (in)").arg(double(r.value) * inchesPerMetre, 0, 'g', -1);
    else
        lines << QStringLiteral("Shear displacement magnitude %1 (m)").arg(double(r.value), 0, 'g', -1);
    return lines;
}

bool PlotItemJointShearDisplacement::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    if (out) *out = vectorDisplay_.getPosition(int(n));
    return true;
}
