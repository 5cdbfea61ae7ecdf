/*
 * Plots proppant at the open fluid joints, either as mass per unit of fracture area or as a volume
 * fraction. generate clears the points and calls generateRecords; walk then filters the joints by
 * creation time, connection and cut-off and adds a point with a matching record for what remains.
 * The caption counts those records, so it reflects the last walk. The setters ignore unchanged
 * values and otherwise ask for a regeneration, and both copy and restoreFields rely on them.
 */
#include "plotitems/fluid/PlotItemsProppantConcentration.h"

#include "plotitems/fluid/FluidItemControls.h"
#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "fluid/IFJoint.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <QCheckBox>

#include <cmath>

namespace {
const char* const blockName = "PlotItemsProppantConcentration";
constexpr quint32 blockVersion = 5;
// The index in this list is the display type that the property row passes to setDisplayType and
// that save writes, so the order must not change. restoreFields uses the size as its upper bound.
const QStringList& typeNames() {
    static const QStringList names = QStringLiteral("Proppant concentration,Volume fraction").split(QLatin1Char(','));
    return names;
}
} // namespace

PlotItemsProppantConcentration::PlotItemsProppantConcentration(QObject* parent)
    : FluidPointsItem(parent, {"Proppant Concentration", "proppantConc", "Fluid/Proppant Concentration"}) {}

PlotItemsProppantConcentration::~PlotItemsProppantConcentration() = default;

void PlotItemsProppantConcentration::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemsProppantConcentration*>(other)) {
        // The setters compare before storing, so copying from an item with equal settings causes
        // no regeneration.
        setConnected(o->connected_);
        setByCluster(o->byCluster_);
        setDisplayType(o->displayType_);
        setLowerCreationTime(o->lowerCreationTime_);
        setUpperCreationTime(o->upperCreationTime_);
        setCutoffValue(o->cutoffValue_);
        setCapMaxVolFraction(o->capMaxVolFraction_);
    }
}

void PlotItemsProppantConcentration::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    // The number shown is that of the joints drawn after all filters, not that of the joints in
    // the model.
    FluidItemText::addLine(
        painter, legend,
        QStringLiteral("Fluid nodes (%L1) Min. Cutoff=%2").arg(quint64(records_.size())).arg(cutoffValue_, 0, 'g', -1));
    QString text;
    if (connected_) {
        text += QStringLiteral("Connected microcracks");
        if (byCluster_) text += QStringLiteral(" by cluster");
    }
    // The quantity is named only when a description exists, since the unit system that picks
    // lbm/ft2 or kg/m2 is that of the model.
    if (FluidItemModel::hasDescription()) {
        if (displayType_ != Concentration)
            text += QStringLiteral("Volume Fraction");
        else
            text += QStringLiteral("Proppant Concentration %1")
                        .arg(FluidItemModel::fieldUnits() ? QStringLiteral(" (lbm/ft2)") : QStringLiteral(" (kg/m2)"));
    }
    if (!text.isEmpty()) FluidItemText::addLine(painter, legend, text);
}

morvel3d::AWList PlotItemsProppantConcentration::addControls(QWidget* parent) {
    using C = FluidItemControls;
    // Built ahead of the list because the "By cluster" row further down is created as its child.
    morvel3d::AttributeWidget* connectedRow =
        C::boolRow(parent, tr("Connected"), connected_, this, SLOT(setConnected(bool)), SIGNAL(connectedChanged(bool)));
    morvel3d::AttributeWidget* cap =
        C::boolRow(parent, tr("Capped by Max Vol Fraction"), capMaxVolFraction_, this, SLOT(setCapMaxVolFraction(bool)),
                   SIGNAL(capMaxVolFractionChanged(bool)));
    // Kept so that setDisplayType can enable or disable this row later, when the property changes
    // while the controls are showing.
    capControl_ = cap;
    morvel3d::AWList list{
        connectedRow,
        cap,
        C::doubleRow(parent, tr("Min. Cutoff value"), cutoffValue_, this, SLOT(setCutoffValue(const double&)),
                     SIGNAL(cutoffValueChanged(const double&)), tr("Minimum cutoff values that will be ploted")),
        C::doubleRow(parent, tr("Min. Creation Time"), lowerCreationTime_, this,
                     SLOT(setLowerCreationTime(const double&)), SIGNAL(lowerCreationTimeChanged(const double&)),
                     tr("Lower value for the time when microcrack was created")),
        C::doubleRow(parent, tr("Max. Creation Time"), upperCreationTime_, this,
                     SLOT(setUpperCreationTime(const double&)), SIGNAL(upperCreationTimeChanged(const double&)),
                     tr("Upper value for the time when microcrack was created")),
    };
    morvel3d::AttributeWidget* clusterRow = C::boolRow(connectedRow, tr("By cluster"), byCluster_, this,
                                                       SLOT(setByCluster(bool)), SIGNAL(byClusterChanged(bool)));
    connectedRow->addContentWidget(clusterRow);
    connectedRow->setOpen(true);
    // byCluster_ has an effect only together with connected_, so its row is shown only then. This
    // sets the state at the start; the check box's toggled signal keeps it in step afterwards.
    clusterRow->setVisible(connected_);
    if (auto* box = qobject_cast<QCheckBox*>(connectedRow->toolAt(0)))
        connect(box, &QCheckBox::toggled, clusterRow, &QWidget::setVisible);
    list << C::listRow(parent, tr("Property"), typeNames(), displayType_, this, SLOT(setDisplayType(int)),
                       SIGNAL(displayTypeChanged(int)));
    // The cap is applied to volume fractions only, so its row is disabled for the concentration.
    cap->setEnabled(displayType_ == VolumeFraction);
    return list + PlotItem::addControls(parent);
}

void PlotItemsProppantConcentration::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, blockVersion, QLatin1String(blockName));
    // restoreFields reads in this order, in groups by version, so a new field belongs at the end,
    // together with a higher blockVersion.
    stream << connected_ << byCluster_ << qint32(displayType_) << lowerCreationTime_ << upperCreationTime_
           << cutoffValue_ << capMaxVolFraction_;
}

void PlotItemsProppantConcentration::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, blockVersion, QLatin1String(blockName));
    // Starting from the current settings lets an older block change just what it holds: a version
    // 2 block sets the two flags and the type and leaves the times, the cut-off and the cap alone.
    bool connected = connected_, byCluster = byCluster_, cap = capMaxVolFraction_;
    qint32 type = displayType_;
    double lower = lowerCreationTime_, upper = upperCreationTime_, cutoff = cutoffValue_;
    if (block.version() >= 1) stream >> connected >> byCluster;
    if (block.version() >= 2) stream >> type;
    if (block.version() >= 3) stream >> lower >> upper;
    if (block.version() >= 4) stream >> cutoff;
    if (block.version() >= 5) stream >> cap;
    block.end();
    // The type is checked after the block is closed but before any setter runs, so a bad type
    // leaves this class's settings untouched.
    if (type < 0 || type >= typeNames().size())
        throw Exception(QStringLiteral("%1: display type %2 is not one of the list").arg(blockName).arg(type));
    setConnected(connected);
    setByCluster(byCluster);
    setDisplayType(type);
    setLowerCreationTime(lower);
    setUpperCreationTime(upper);
    setCutoffValue(cutoff);
    setCapMaxVolFraction(cap);
}

morvel3d::PlotItem* PlotItemsProppantConcentration::getClone(QObject* parent) const {
    return new PlotItemsProppantConcentration(parent);
}

void PlotItemsProppantConcentration::setDisplayType(int type) {
    if (type == displayType_) return;
    displayType_ = type;
    emit displayTypeChanged(type);
    // The pointer is null until addControls has run, and the type can change before that, for
    // example through a restore.
    if (capControl_) capControl_->setEnabled(type == VolumeFraction);
    regenerateRequired(true);
}

void PlotItemsProppantConcentration::setConnected(bool on) {
    if (on == connected_) return;
    connected_ = on;
    regenerateRequired(true);
}

void PlotItemsProppantConcentration::setByCluster(bool on) {
    if (on == byCluster_) return;
    byCluster_ = on;
    regenerateRequired(true);
}

void PlotItemsProppantConcentration::setCapMaxVolFraction(bool on) {
    if (on == capMaxVolFraction_) return;
    capMaxVolFraction_ = on;
    regenerateRequired(true);
}

// Common body of the three setters for numbers, with the field to change passed by reference. NaN
// has to be refused by name because it never equals the old value, and a NaN cut-off would make
// walk reject every joint.
void PlotItemsProppantConcentration::store(double& field, double value) {
    if (std::isnan(value) || value == field) return;
    field = value;
    regenerateRequired(true);
}

void PlotItemsProppantConcentration::setLowerCreationTime(const double& value) { store(lowerCreationTime_, value); }
void PlotItemsProppantConcentration::setUpperCreationTime(const double& value) { store(upperCreationTime_, value); }
void PlotItemsProppantConcentration::setCutoffValue(const double& value) { store(cutoffValue_, value); }

void PlotItemsProppantConcentration::generate(morvel3d::RenderTarget* target) {
    // walk appends to the points, so those of the last pass are removed first, together with their
    // contour.
    points_.clear();
    points_.getAttContour()->clear();
    generateRecords(target);
}

void PlotItemsProppantConcentration::walk() {
    FluidItemModel m;
    if (!m.open()) return;
    const morvellattice::ILattice* lattice = m.lattice();
    if (!m.fluidJoints() || !lattice) return;
    // The borehole network's particle density, else the description's.
    const double density = m.global->fluidDensity(m.units);
    // The largest packing fraction comes from the description's proppant data and serves as the
    // ceiling when capMaxVolFraction_ is on.
    const double maxFraction = m.model->proppant.maxNoLoadPackingFraction;
    // The aperture is read in metres below whatever the model's units, so that it can be turned
    // into feet here rather than arrive in inches; density times width then gives lbm/ft2 in field
    // units.
    const double widthUnit = m.units ? morvellattice::units::feetPerMetre : 1.0;
    // A return inside this callback skips one joint; it does not end the walk.
    m.eachJoint([&](const morvellattice::IFJoint& joint) {
        if (!joint.isOpen()) return;
        const morvellattice::ISpring* spring = joint.getSpring();
        if (!spring) return;
        const double created = spring->breakTime();
        // Both time bounds are inclusive: a microcrack created exactly at either one is kept.
        if (created < lowerCreationTime_ || created > upperCreationTime_) return;
        if (connected_) {
            // The cluster test narrows the connected joints further and is never reached with
            // connected_ off. It asks for a borehole link on at least one end node of the spring;
            // a missing node counts as having none.
            if (!lattice->hasActiveFluidJoint(spring)) return;
            if (byCluster_) {
                const morvellattice::INode* a = lattice->node(spring->end1());
                const morvellattice::INode* b = lattice->node(spring->end2());
                if (!(a && a->boreholeLink()) && !(b && b->boreholeLink())) return;
            }
        }
        // The interface gives the fraction by reference only; it is read.
        const double c = const_cast<morvellattice::IFJoint&>(joint).proppantConcentration();
        double value = 0.0;
        // The cap lowers the value but keeps the joint: a fraction of 0.7 with a maximum of 0.6 is
        // drawn as 0.6. The cut-off is compared afterwards, so a cut-off of 0.65 would drop that
        // joint. For the concentration in metric units, 2650 kg/m3 at a fraction of 0.2 and an
        // aperture of 0.005 m gives 2.65 kg/m2.
        if (displayType_ != Concentration)
            value = capMaxVolFraction_ && c > maxFraction ? maxFraction : c;
        else
            value = density * c * joint.getAperture(false) * widthUnit;
        // From the cut-off up; a NaN compares false and is never drawn.
        if (!(value >= cutoffValue_)) return;
        points_.addPoint(map_.transform(joint.getPosition(m.units)), value);
        // Added right after its point, so the record's number is the point's index plus one,
        // provided both started empty.
        records_.push_back({records_.size() + 1, joint.getSeq(), float(value)});
    });
}

QStringList PlotItemsProppantConcentration::pickLines(qint64 number) const {
    const JointReadingRecord* r = record(number);
    if (!r || r->number == 0) return {};
    // The record holds a bare number, so the word for it comes from the current display type,
    // chosen by the same test as in walk.
    const QString word =
        displayType_ != Concentration ? QStringLiteral("Volume fraction") : QStringLiteral("Proppant concentration");
    return {
        QStringLiteral("ID = %1 %2 %3").arg(FluidItemText::shownId(r->jointId), word, FluidItemText::exp3(r->value))};
}
