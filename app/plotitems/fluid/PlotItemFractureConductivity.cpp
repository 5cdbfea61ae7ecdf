/*
 * Plots the conductivity of open fluid joints as contoured points, with a pick record for each.
 * Two nested filters, connected and by cluster, choose the joints, and capInUse() supplies the
 * aperture cap passed to the conductivity call. walk() reads all four settings, so changing one
 * through its setter asks for regeneration. The model description supplies the starting cap and
 * decides whether the cap controls are enabled.
 */
#include "plotitems/fluid/PlotItemFractureConductivity.h"

#include "plotitems/fluid/FluidItemControls.h"
#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "fluid/IFJoint.h"
#include "model/ModelData.h"

#include <QCheckBox>

#include <cmath>

namespace {
const char* const blockName = "PlotItemFractureConductivity";
constexpr quint32 blockVersion = 2;

bool apertureMayChange() {
    // Without a description the answer is false, which keeps the cap controls disabled.
    const morvellattice::ModelData* d = FluidItemModel::description();
    return d && d->allowApertureChange;
}
} // namespace

PlotItemFractureConductivity::PlotItemFractureConductivity(QObject* parent)
    : FluidPointsItem(parent, {"Fracture Conductivity", "fractconduct", "Fluid/Propped Fracture Conductivity"}) {}

PlotItemFractureConductivity::~PlotItemFractureConductivity() = default;

void PlotItemFractureConductivity::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemFractureConductivity*>(other)) {
        setConnected(o->connected_);
        setByCluster(o->byCluster_);
        setApertureCap(o->apertureCap_);
        setUseThisCap(o->useThisCap_);
    }
}

void PlotItemFractureConductivity::initialize(morvel3d::RenderTarget* target) {
    PlotItem::initialize(target);
    // Exactly 0 counts as not set. With a fixed cap of 0.01 in the description, a cap of 0 becomes
    // 0.01, while a cap of 0.005 that was restored or copied earlier stays.
    if (apertureCap_ != 0.0) return;
    if (const morvellattice::ModelData* d = FluidItemModel::description()) setApertureCap(d->fixedApertureCap);
}

void PlotItemFractureConductivity::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    QString text;
    if (connected_) {
        text += QStringLiteral("Connected microcracks");
        // By cluster is mentioned only under connected, matching walk(), where it has no effect on
        // its own. Both settings with field units give "Connected microcracks by cluster (mD-ft)".
        if (byCluster_) text += QStringLiteral(" by cluster");
    }
    if (FluidItemModel::hasDescription())
        text += FluidItemModel::fieldUnits() ? QStringLiteral(" (mD-ft)") : QStringLiteral(" (m^2.m)");
    if (!text.isEmpty()) FluidItemText::addLine(painter, legend, text);
}

morvel3d::AWList PlotItemFractureConductivity::addControls(QWidget* parent) {
    using C = FluidItemControls;
    morvel3d::AttributeWidget* connectedRow =
        C::boolRow(parent, tr("Connected"), connected_, this, SLOT(setConnected(bool)), SIGNAL(connectedChanged(bool)));
    morvel3d::AttributeWidget* clusterRow = C::boolRow(connectedRow, tr("By cluster"), byCluster_, this,
                                                       SLOT(setByCluster(bool)), SIGNAL(byClusterChanged(bool)));
    // The cluster row is nested in the connected row and shown only while that box is ticked,
    // because the setting matters only then. Its state is set once here and afterwards follows the
    // box's toggled signal.
    connectedRow->addContentWidget(clusterRow);
    connectedRow->setOpen(true);
    clusterRow->setVisible(connected_);
    if (auto* box = qobject_cast<QCheckBox*>(connectedRow->toolAt(0)))
        connect(box, &QCheckBox::toggled, clusterRow, &QWidget::setVisible);

    const QString capTitle = tr("Use this aperture cap for conductivity calculation");
    morvel3d::AttributeWidget* useRow =
        C::boolRow(parent, capTitle, useThisCap_, this, SLOT(setUseThisCap(bool)), SIGNAL(useThisCapChanged(bool)));
    useRow->setToolTip(capTitle);
    useRow->setEnabled(apertureMayChange());
    // The signal is emitted by setUseThisCapEnabled(), which has already combined the caller's
    // flag with the description's setting, so the row can follow it directly.
    connect(this, &PlotItemFractureConductivity::useThisCapEnabled, useRow, &QWidget::setEnabled);

    // The unit text is fixed when the controls are built; the number in the editor is not
    // converted here.
    const QString unit = FluidItemModel::fieldUnits() ? QStringLiteral("in") : QStringLiteral("m");
    auto* capRow = new morvel3d::AttributeWidget(tr("Aperture cap (%1)").arg(unit), useRow);
    morvel3d::DoubleEdit* edit = capRow->addDoubleTool(apertureCap_, 0.0, 99.99);
    edit->setPrecision(6);
    edit->setRange(0.0, 99.99);
    capRow->addStretchTool(1);
    capRow->doubleConnect(this, SLOT(setApertureCap(const double&)), SIGNAL(apertureCapChanged(const double&)));
    useRow->addContentWidget(capRow);
    useRow->setOpen(true);
    capRow->setEnabled(useRow->isEnabled() && useThisCap_);
    if (auto* box = qobject_cast<QCheckBox*>(useRow->toolAt(0)))
        connect(box, &QCheckBox::toggled, capRow, &QWidget::setEnabled);

    return morvel3d::AWList{connectedRow, useRow} + PlotItem::addControls(parent);
}

void PlotItemFractureConductivity::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, blockVersion, QLatin1String(blockName));
    // restoreFields() depends on this order. The first pair belongs to version 1 and the second to
    // version 2, so a further field has to go at the end under a higher version.
    stream << connected_ << byCluster_ << useThisCap_ << apertureCap_;
}

void PlotItemFractureConductivity::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, blockVersion, QLatin1String(blockName));
    // The locals start from the current settings, so whatever an older block lacks keeps its
    // value. A version 1 block, for example, sets connected and byCluster and leaves both cap
    // settings alone.
    bool connected = connected_, byCluster = byCluster_, useCap = useThisCap_;
    double cap = apertureCap_;
    if (block.version() >= 1) stream >> connected >> byCluster;
    if (block.version() >= 2) stream >> useCap >> cap;
    block.end();
    // Applied after the block is closed, through the setters, so regeneration is asked for only
    // where a value changed. A NaN cap is dropped by setApertureCap(), leaving the current one.
    setConnected(connected);
    setByCluster(byCluster);
    setUseThisCap(useCap);
    setApertureCap(cap);
}

morvel3d::PlotItem* PlotItemFractureConductivity::getClone(QObject* parent) const {
    return new PlotItemFractureConductivity(parent);
}

void PlotItemFractureConductivity::setConnected(bool on) {
    if (on == connected_) return;
    connected_ = on;
    regenerateRequired(true);
}

void PlotItemFractureConductivity::setByCluster(bool on) {
    if (on == byCluster_) return;
    byCluster_ = on;
    regenerateRequired(true);
}

void PlotItemFractureConductivity::setUseThisCap(bool on) {
    if (on == useThisCap_) return;
    useThisCap_ = on;
    regenerateRequired(true);
}

void PlotItemFractureConductivity::setApertureCap(const double& value) {
    // NaN never equals the stored value, so without the first test it would be stored and handed
    // to the conductivity calculation.
    if (std::isnan(value) || value == apertureCap_) return;
    apertureCap_ = value;
    regenerateRequired(true);
}

void PlotItemFractureConductivity::setUseThisCapEnabled(bool on) { emit useThisCapEnabled(on && apertureMayChange()); }

void PlotItemFractureConductivity::generate(morvel3d::RenderTarget* target) {
    points_.getAttContour()->clear();
    points_.clear();
    generateRecords(target);
}

void PlotItemFractureConductivity::walk() {
    FluidItemModel m;
    if (!m.open()) return;
    const morvellattice::ILattice* lattice = m.lattice();
    if (!m.fluidJoints() || !lattice) return;
    // Fetched once, so one walk uses the same cap for all joints. With apertureCap_ at 0.01 this
    // is 0.01 when useThisCap_ is set and -1 when it is not.
    const double cap = capInUse();
    m.eachJoint([&](const morvellattice::IFJoint& joint) {
        if (!joint.isOpen()) return;
        if (connected_) {
            // The spring is needed only for this filter; with connected off, a joint without one
            // can still be drawn.
            const morvellattice::ISpring* spring = joint.getSpring();
            if (!spring || !lattice->hasActiveFluidJoint(spring)) return;
            if (byCluster_) {
                const morvellattice::INode* a = lattice->node(spring->end1());
                const morvellattice::INode* b = lattice->node(spring->end2());
                // One linked end is enough: the joint is dropped only when neither end gives a
                // node with a borehole link. A null node counts as not linked.
                if (!(a && a->boreholeLink()) && !(b && b->boreholeLink())) return;
            }
        }
        const double value = joint.getConductivity(m.units, cap);
        // Leaving before both additions keeps points_ and records_ the same length.
        if (std::isnan(value)) return; // no colour for it
        points_.addPoint(map_.transform(joint.getPosition(m.units)), value);
        // The number is the point's place counted from 1; joints that were filtered out use none
        // up.
        records_.push_back({records_.size() + 1, float(value)});
    });
}

QStringList PlotItemFractureConductivity::pickLines(qint64 number) const {
    const MarkerValueRecord* r = record(number);
    if (!r || r->number == 0) return {};
    return {QStringLiteral("Conductivity %1").arg(FluidItemText::exp3(r->value))};
}
