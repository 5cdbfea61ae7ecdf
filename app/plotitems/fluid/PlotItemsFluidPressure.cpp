/*
 * Shows the pressure at open fluid joints as contoured points, shifted by a reference pressure.
 * generate() empties the contour and the points, then hands over to generateRecords(); walk()
 * refreshes the reference from the model, filters the joints by cluster and threshold, and adds a
 * point and a pick record for each one left. Threshold, cluster filter, reference, map and contour
 * changes all ask for a new generation, because their effect is worked out during the walk. The
 * markers take part only in saving and restoring.
 */
#include "plotitems/fluid/PlotItemsFluidPressure.h"

#include "plotitems/fluid/FluidItemControls.h"
#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "fluid/ICluster.h"
#include "fluid/IFJoint.h"
#include "model/ModelData.h"

#include <cmath>

namespace {
const char* const blockName = "PlotItemsFluidPressure";
constexpr quint32 blockVersion = 5;
// With no description loaded the reference is 0, so the item can be built before a model exists.
double referenceOf(const morvellattice::ModelData* d) { return d ? d->overrideMinStressReference : 0.0; }
} // namespace

// The reference starts from the current description and unit system; walk() offers it the model's
// value again on each generation.
PlotItemsFluidPressure::PlotItemsFluidPressure(QObject* parent)
    : FluidRecordItem(parent, {"Fracture Fluid Pressure", "fluidPressure", "Fluid/Fracture Fluid Pressure"}),
      refMinStress_(referenceOf(FluidItemModel::description()), FluidItemModel::fieldUnits()) {
    insertEntityPrivate(nullptr, &markers_);
    insertEntityPrivate(nullptr, &map_);
    insertEntityPrivate(nullptr, &points_);
    // The markers are only kept for the block's layout; both display items
    // go in the item's own block.
    markers_.setSkipOperation(0x1FFF, true);
    markers_.setSkipOperation(SkipSave | SkipRestore, true);
    points_.setSkipOperation(SkipSave | SkipRestore, true);
    regenerateOn(points_);
    morvel3d::AttContour* contour = points_.getAttContour();
    // The contour sends its own signals for its look and for either end of its range, so each is
    // connected to a new generation.
    connect(contour, &morvel3d::Entity::renderRequired, this, [this] { regenerateRequired(true); });
    connect(contour, &morvel3d::AttContour::maximumChanged, this, [this] { regenerateRequired(true); });
    connect(contour, &morvel3d::AttContour::minimumChanged, this, [this] { regenerateRequired(true); });
    regenerateOn(map_);
    connect(&refMinStress_, &morvellattice::OverrideRefMinStress::regenerateRequired, this,
            [this] { regenerateRequired(true); });
}

PlotItemsFluidPressure::~PlotItemsFluidPressure() = default;

void PlotItemsFluidPressure::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemsFluidPressure*>(other)) {
        // The setters skip values that have not changed, so copying equal settings asks for no new
        // generation through them.
        setDisplayActiveClusters(o->displayActiveClusters_);
        setPressureThreshold(o->pressureThreshold_);
        refMinStress_.copy(&o->refMinStress_);
    }
}

void PlotItemsFluidPressure::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    // Counts the points drawn, not the joints in the model. %L1 groups the digits by locale, so
    // 12345 reads 12,345 in an English one.
    FluidItemText::addLine(painter, legend, QStringLiteral("Fluid nodes (%L1)").arg(quint64(records_.size())));
    // Without a description the caption ends with the count, leaving out the unit and the
    // reference.
    if (!FluidItemModel::hasDescription()) return;
    FluidItemText::addUnitsLine(painter, legend, QStringLiteral("Pressure (Pa)"), QStringLiteral("Pressure (psi)"));
    refMinStress_.renderCaption(painter, legend);
}

morvel3d::AWList PlotItemsFluidPressure::addControls(QWidget* parent) {
    morvel3d::AWList list = refMinStress_.addControls(parent);
    auto* threshold = FluidItemControls::doubleRow(parent, tr("Pressure threshold"), pressureThreshold_, this,
                                                   SLOT(setPressureThreshold(const double&)),
                                                   SIGNAL(pressureThresholdChanged(const double&)));
    auto* active = FluidItemControls::boolRow(
        parent, tr("Active clusters only"), displayActiveClusters_, this, SLOT(setDisplayActiveClusters(bool)),
        SIGNAL(displayActiveClustersChanged(bool)), tr("If checked only active clusters will be displayed"));
    return list + morvel3d::AWList{threshold, active} + PlotItem::addControls(parent);
}

void PlotItemsFluidPressure::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, blockVersion, QLatin1String(blockName));
    markers_.save(stream);
    // The fixed false fills the place of the bool that restoreFields() reads and drops; without it
    // displayActiveClusters_ would be read from the wrong position.
    stream << pressureThreshold_ << false << displayActiveClusters_;
    points_.save(stream);
    refMinStress_.save(stream);
}

void PlotItemsFluidPressure::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, blockVersion, QLatin1String(blockName));
    // The locals start from the current settings, so fields an older block lacks stay unchanged. A
    // version 2 block, for example, supplies the threshold and the unused bool but leaves the
    // active-clusters choice, the points and the reference alone.
    double threshold = pressureThreshold_;
    bool active = displayActiveClusters_;
    markers_.restore(stream);
    if (block.version() >= 1) stream >> threshold;
    if (block.version() >= 2) {
        bool unused = false;
        stream >> unused;
    }
    if (block.version() >= 3) stream >> active;
    if (block.version() >= 4) points_.restore(stream);
    // The version alone is not enough here: the remaining bytes are checked too, so a version 5
    // block that ends before the reference is still accepted and the current reference stays.
    if (block.version() >= 5 && block.remaining() >= morvellattice::OverrideRefMinStress::savedSize)
        refMinStress_.restore(stream);
    block.end();
    setPressureThreshold(threshold);
    setDisplayActiveClusters(active);
}

morvel3d::PlotItem* PlotItemsFluidPressure::getClone(QObject* parent) const {
    return new PlotItemsFluidPressure(parent);
}

void PlotItemsFluidPressure::setPressureThreshold(const double& value) {
    // NaN needs its own test because it never equals anything, itself included. Stored as the
    // threshold, it would make the comparison in walk() false for every joint and hide them all.
    if (std::isnan(value) || value == pressureThreshold_) return;
    pressureThreshold_ = value;
    regenerateRequired(true);
}

void PlotItemsFluidPressure::setDisplayActiveClusters(bool on) {
    if (on == displayActiveClusters_) return;
    displayActiveClusters_ = on;
    emit displayActiveClustersChanged(on);
    regenerateRequired(true);
}

void PlotItemsFluidPressure::generate(morvel3d::RenderTarget* target) {
    // Contour and points are both emptied first, since walk() only adds to what is there.
    points_.getAttContour()->clear();
    points_.clear();
    generateRecords(target);
}

void PlotItemsFluidPressure::walk() {
    FluidItemModel m;
    if (!m.open() || !m.fluidJoints()) return;
    // Must come before getValue(), so that the sum below uses the reference for the model and
    // units of this walk.
    refMinStress_.takeModelValue(m.model->overrideMinStressReference, m.units);
    const double reference = refMinStress_.getValue();
    m.eachJoint([&](const morvellattice::IFJoint& joint) {
        if (!joint.isOpen()) return;
        if (displayActiveClusters_) {
            const morvellattice::ICluster* cluster = joint.getCluster();
            // With the filter on, a joint that belongs to no cluster is left out as well; with it
            // off, clusters are not looked at.
            if (!cluster || !cluster->isActive()) return;
        }
        const double pressure = joint.getPressure(m.units);
        // Strictly above; a NaN compares false and is never drawn.
        if (!(pressure > pressureThreshold_)) return;
        // The threshold has already been applied to the bare pressure: with a threshold of 5.5e6,
        // a pressure of 5e6 is dropped even if a reference of 1e6 would lift it to 6e6.
        const double value = pressure + reference;
        // The pressure cannot be NaN at this point, but a NaN reference, or infinities of opposite
        // sign, can still make the sum one.
        if (std::isnan(value)) return;
        points_.addPoint(map_.transform(joint.getPosition(m.units)), value);
        // The record holds the shifted value as a float, so picking reports the pressure with the
        // reference included, as the contour shows it.
        records_.push_back({records_.size() + 1, joint.getSeq(), float(value)});
    });
}

QStringList PlotItemsFluidPressure::pickLines(qint64 number) const {
    const JointReadingRecord* r = record(number);
    if (!r || r->number == 0) return {};
    return {
        QStringLiteral("Id = %1, Pressure %2").arg(FluidItemText::shownId(r->jointId), FluidItemText::exp3(r->value))};
}

bool PlotItemsFluidPressure::getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned index, DVect3* out) {
    // Each joint is a single point, so its vertex is returned whatever the screen point was.
    return vertexAt(points_, index, out);
}
