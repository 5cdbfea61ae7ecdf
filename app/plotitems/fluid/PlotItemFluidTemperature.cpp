/*
 * Plots the temperatures of open fluid joints as contoured points and keeps a pick record for each
 * point drawn. walk() filters by spring, by the optional connected test, by the sink flag and by
 * the cut-off, and adds the point and its record only after all of these pass. Both settings act
 * inside walk(), so their setters ask for regeneration. The caption reports the number of records
 * and the settings in force.
 */
#include "plotitems/fluid/PlotItemFluidTemperature.h"

#include "plotitems/fluid/FluidItemControls.h"
#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"

#include <cmath>

namespace {
const char* const blockName = "PlotItemFluidTemperature";
// Tested against both the joint's and the spring's flag word; the mask is 0x02000000.
constexpr uint32_t sinkJointBit = 1u << 25;
} // namespace

PlotItemFluidTemperature::PlotItemFluidTemperature(QObject* parent)
    : FluidPointsItem(parent, {"Fluid temperature", "fluidtemp", "Fluid/Temperature"}) {}

PlotItemFluidTemperature::~PlotItemFluidTemperature() = default;

void PlotItemFluidTemperature::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemFluidTemperature*>(other)) {
        setConnected(o->connected_);
        setCutoffValue(o->cutoffValue_);
    }
}

void PlotItemFluidTemperature::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    // Precision -1 with 'g' prints the shortest text that reads back as the same double, so 37.5
    // shows as 37.5 and the default as 0.
    FluidItemText::addLine(
        painter, legend,
        QStringLiteral("Fluid nodes (%L1) Min. Cutoff=%2").arg(quint64(records_.size())).arg(cutoffValue_, 0, 'g', -1));
    QStringList parts;
    if (connected_) parts << QStringLiteral("Connected");
    // The unit depends on the model description, so without one the temperature label is left out.
    if (FluidItemModel::hasDescription())
        parts << QStringLiteral("Temperature %1")
                     .arg(FluidItemModel::fieldUnits() ? QStringLiteral("(F)") : QStringLiteral("(C)"));
    if (!parts.isEmpty()) FluidItemText::addLine(painter, legend, parts.join(QLatin1Char(' ')));
}

morvel3d::AWList PlotItemFluidTemperature::addControls(QWidget* parent) {
    auto* connectedRow = FluidItemControls::boolRow(parent, tr("Connected"), connected_, this, SLOT(setConnected(bool)),
                                                    SIGNAL(connectedChanged(bool)));
    auto* cutoff = FluidItemControls::doubleRow(
        parent, tr("Min. Cutoff value"), cutoffValue_, this, SLOT(setCutoffValue(const double&)),
        SIGNAL(cutoffValueChanged(const double&)), tr("Minimum cutoff values that will be ploted"));
    return morvel3d::AWList{connectedRow, cutoff} + PlotItem::addControls(parent);
}

void PlotItemFluidTemperature::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 0, QLatin1String(blockName));
    stream << connected_ << cutoffValue_;
}

void PlotItemFluidTemperature::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 0, QLatin1String(blockName));
    bool on = false;
    double cutoff = 0.0;
    // Same order as in save(): the bool, then the double.
    stream >> on >> cutoff;
    block.end();
    setConnected(on);
    // setCutoffValue() ignores NaN, so passing one on would leave the item's earlier cut-off in
    // place; it is turned into the default first.
    setCutoffValue(std::isnan(cutoff) ? 0.0 : cutoff);
}

morvel3d::PlotItem* PlotItemFluidTemperature::getClone(QObject* parent) const {
    return new PlotItemFluidTemperature(parent);
}

void PlotItemFluidTemperature::setConnected(bool on) {
    if (on == connected_) return;
    connected_ = on;
    regenerateRequired(true);
}

void PlotItemFluidTemperature::setCutoffValue(const double& value) {
    // NaN differs from every number, itself included, so the equality test alone would let it in,
    // and t >= NaN would then reject every joint.
    if (std::isnan(value) || value == cutoffValue_) return;
    cutoffValue_ = value;
    regenerateRequired(true);
}

void PlotItemFluidTemperature::generate(morvel3d::RenderTarget* target) {
    points_.getAttContour()->clear();
    points_.clear();
    generateRecords(target);
}

void PlotItemFluidTemperature::walk() {
    FluidItemModel m;
    if (!m.open()) return;
    const morvellattice::ILattice* lattice = m.lattice();
    // The lattice is needed for the connected test below, so the walk gives up early without it.
    if (!m.fluidJoints() || !lattice) return;
    m.eachJoint([&](const morvellattice::IFJoint& joint) {
        if (!joint.isOpen()) return;
        const morvellattice::ISpring* spring = joint.getSpring();
        if (!spring) return;
        if (connected_ && !lattice->hasActiveFluidJoint(spring)) return;
        // Either word carrying the bit is enough to drop the joint.
        if ((joint.getStateFlags() & sinkJointBit) || (spring->flagWord() & sinkJointBit)) return;
        // Read in the model's current units, and the cut-off is compared as it stands: 50 means 50
        // C or 50 F depending on them. With the default cut-off of 0, a joint at -2 is left out
        // and one at 0 is drawn.
        const double t = joint.getTemperature(m.units);
        // Drawn when t >= cut-off; NaN compares false and is never drawn.
        if (!(t >= cutoffValue_)) return;
        points_.addPoint(map_.transform(joint.getPosition(m.units)), t);
        // The running number identifies the marker, while the joint's own id is kept for the text
        // in pickLines().
        records_.push_back({records_.size() + 1, float(t), joint.getSeq()});
    });
}

QStringList PlotItemFluidTemperature::pickLines(qint64 number) const {
    const TemperatureRecord* r = record(number);
    // walk() numbers from 1, so a record with number 0 stands for no drawn marker and yields no
    // text.
    if (!r || r->number == 0) return {};
    return {QStringLiteral("ID = %1 temperature %2")
                .arg(FluidItemText::shownId(r->jointId), FluidItemText::exp3(r->temperature))};
}
