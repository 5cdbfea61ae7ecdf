/*
 * Plots the matrix pressure at the middle of the lattice's springs as contoured points. generate
 * clears the points and calls generateRecords, and walk fills them, adding the reference pressure
 * held by refMinStress_ to what a spring reports before the limits are applied. A point and its
 * record are added together, so an index into one fits the other. A change to the limits, the
 * reference, the map or the points' attributes leads to regenerateRequired.
 */
#include "plotitems/fluid/PlotItemsPressureMatrix.h"

#include "plotitems/fluid/FluidItemControls.h"
#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "core/ILattice.h"
#include "core/ISpring.h"
#include "model/ModelData.h"

#include <cmath>

namespace {
const char* const blockName = "PlotItemsPressureMatrix";
constexpr quint32 blockVersion = 2;
// Without a description the reference is 0, so an item can be constructed before any model exists.
double referenceOf(const morvellattice::ModelData* d) { return d ? d->overrideMinStressReference : 0.0; }
} // namespace

PlotItemsPressureMatrix::PlotItemsPressureMatrix(QObject* parent)
    : FluidRecordItem(parent, {"Matrix Fluid Pressure", "pressureMatrix", "Matrix/Fluid Pressure"}),
      refMinStress_(referenceOf(FluidItemModel::description()), FluidItemModel::fieldUnits()) {
    insertEntityPrivate(nullptr, &points_);
    insertEntityPrivate(nullptr, &map_);
    points_.getAttPoint()->setSize(5);
    for (auto signal : {&morvel3d::Entity::renderRequired, &morvel3d::Entity::changed})
        connect(&points_, signal, this, [this] { regenerateRequired(true); });
    connect(points_.getAttContour(), &morvel3d::Entity::changed, this, [this] { regenerateRequired(true); });
    regenerateOn(map_);
    // The reference pressure is edited through its own controls, not through a setter here, so its
    // signal is what brings a new value into the plot.
    connect(&refMinStress_, &morvellattice::OverrideRefMinStress::regenerateRequired, this,
            [this] { regenerateRequired(true); });
}

PlotItemsPressureMatrix::~PlotItemsPressureMatrix() = default;

void PlotItemsPressureMatrix::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemsPressureMatrix*>(other)) {
        // Going through the setters updates connected controls and asks for a regeneration only if
        // a limit really differs.
        setLowerLimit(o->lowerLimit_);
        setUpperLimit(o->upperLimit_);
        refMinStress_.copy(&o->refMinStress_);
    }
}

void PlotItemsPressureMatrix::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (FluidItemModel::hasDescription()) refMinStress_.renderCaption(painter, legend);
}

morvel3d::AWList PlotItemsPressureMatrix::addControls(QWidget* parent) {
    morvel3d::AWList list = refMinStress_.addControls(parent);
    list << FluidItemControls::doubleRow(parent, tr("Lower Limit"), lowerLimit_, this,
                                         SLOT(setLowerLimit(const double&)), SIGNAL(lowerLimitChanged(const double&)))
         << FluidItemControls::doubleRow(parent, tr("Upper Limit"), upperLimit_, this,
                                         SLOT(setUpperLimit(const double&)), SIGNAL(upperLimitChanged(const double&)));
    return list + PlotItem::addControls(parent);
}

void PlotItemsPressureMatrix::save(QDataStream& stream) const {
    // The block is opened before the base writes, so the base's data lies inside it. restoreFields
    // has to nest the two in the same way, or it would read the base's bytes as the header.
    morvel3d::SaveBlock block(stream, blockVersion, QLatin1String(blockName));
    PlotItem::save(stream);
    stream << lowerLimit_ << upperLimit_;
    refMinStress_.save(stream);
}

void PlotItemsPressureMatrix::restoreFields(QDataStream& stream) {
    morvel3d::RestoreBlock block(stream, blockVersion, QLatin1String(blockName));
    PlotItem::restore(stream);
    double lower = lowerLimit_, upper = upperLimit_;
    if (block.version() >= 1) stream >> lower >> upper;
    // The size test keeps a version 2 block that ends after the limits from being read past its
    // end; the reference then keeps its current state, as it does for version 1.
    if (block.version() >= 2 && block.remaining() >= morvellattice::OverrideRefMinStress::savedSize)
        refMinStress_.restore(stream);
    block.end();
    // The setters drop a NaN, so such a saved limit leaves the current one in place.
    setLowerLimit(lower);
    setUpperLimit(upper);
}

morvel3d::PlotItem* PlotItemsPressureMatrix::getClone(QObject* parent) const {
    return new PlotItemsPressureMatrix(parent);
}

void PlotItemsPressureMatrix::setLowerLimit(const double& value) {
    if (std::isnan(value) || value == lowerLimit_) return;
    lowerLimit_ = value;
    emit lowerLimitChanged(value);
    regenerateRequired(true);
}

void PlotItemsPressureMatrix::setUpperLimit(const double& value) {
    if (std::isnan(value) || value == upperLimit_) return;
    upperLimit_ = value;
    emit upperLimitChanged(value);
    regenerateRequired(true);
}

void PlotItemsPressureMatrix::generate(morvel3d::RenderTarget* target) {
    // walk only appends, so both the points and their contour have to be emptied before it runs.
    points_.getAttContour()->clear();
    points_.clear();
    generateRecords(target);
}

void PlotItemsPressureMatrix::walk() {
    FluidItemModel m;
    if (!m.open()) return;
    const morvellattice::ILattice* lattice = m.lattice();
    if (!lattice) return;
    // The model's value must be taken in before getValue is called, otherwise this pass would use
    // the reference of the previous one.
    refMinStress_.takeModelValue(m.model->overrideMinStressReference, m.units);
    const double reference = refMinStress_.getValue();
    const int64_t count = lattice->springCount();
    for (int64_t i = 0; i < count; ++i) {
        if (!m.ready()) return;
        const morvellattice::ISpring* spring = lattice->spring(i);
        if (!spring) continue;
        // Both ends are read in the same units and averaged before the map is applied: ends at x =
        // 1 and x = 3 give a point at x = 2, which is then transformed.
        const DVect3 mid =
            (lattice->nodePosition(spring->end1(), m.units) + lattice->nodePosition(spring->end2(), m.units)) * 0.5;
        // The limits see the sum. A relative pressure of 2e6 Pa with a reference of 5e6 Pa gives
        // 7e6 Pa, which passes a lower limit of 6e6 Pa although the relative part alone would not.
        const double value = spring->relativeMatrixPressure(m.units) + reference;
        // Both bounds inclusive; a NaN fails them.
        if (!(value >= lowerLimit_ && value <= upperLimit_)) continue;
        points_.addPoint(map_.transform(mid), value);
        // The record holds the value as a float for the pick text, while the point above gets the
        // full double. Its number is one more than its index, so 0 is never used.
        records_.push_back({records_.size() + 1, spring->id(), float(value)});
    }
}

QStringList PlotItemsPressureMatrix::pickLines(qint64 number) const {
    const SpringReadingRecord* r = record(number);
    if (!r || r->number == 0) return {};
    return {QStringLiteral("Spring id=%1 Pressure=%2")
                .arg(FluidItemText::shownId(r->springId), FluidItemText::exp3(r->value))};
}

bool PlotItemsPressureMatrix::getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned index, DVect3* out) {
    // A point's position is its own vertex, so neither the render target nor the clicked pixel is
    // needed.
    return vertexAt(points_, index, out);
}
