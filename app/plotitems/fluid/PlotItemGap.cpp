/*
 * Draws contour points at the midpoints of fluid-carrying springs whose aperture lies below a
 * threshold, and keeps one pick record for each point. generate() empties the points and passes
 * control to the base class's generateRecords(); walk() then adds a point and a record together,
 * so a picked number finds the matching spring in pickLines(). The threshold is the item's own
 * saved setting and is written in its own block after the base fields.
 */
#include "plotitems/fluid/PlotItemGap.h"

#include "plotitems/fluid/FluidItemControls.h"
#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Kernel.h"

#include <cmath>

namespace {
const char* const blockName = "PlotItemGap";
// Large enough to act as no limit: an aperture of 0.002 passes 0.002 < 1e30. It equals the initial
// value of gapThreshold_, so a new item and a restored NaN behave alike.
constexpr double noThreshold = 1e30;
} // namespace

PlotItemGap::PlotItemGap(QObject* parent) : FluidRecordItem(parent, {"Gap", "gap", "Monitor/Gap"}) {
    insertEntityPrivate(nullptr, &points_);
    insertEntityPrivate(nullptr, &map_);
    regenerateOn(points_);
    // The contour range decides the colours, so a moved minimum or maximum asks for a new
    // generation, just as a render request does.
    morvel3d::AttContour* contour = points_.getAttContour();
    connect(contour, &morvel3d::Entity::renderRequired, this, [this] { regenerateRequired(true); });
    connect(contour, &morvel3d::AttContour::minimumChanged, this, [this] { regenerateRequired(true); });
    connect(contour, &morvel3d::AttContour::maximumChanged, this, [this] { regenerateRequired(true); });
    regenerateOn(map_);
}

PlotItemGap::~PlotItemGap() = default;

void PlotItemGap::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemGap*>(other)) setGapThreshold(o->gapThreshold_);
}

void PlotItemGap::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    FluidItemText::addUnitsLine(painter, legend, QStringLiteral("Gap (m)"), QStringLiteral("Gap (in)"));
}

morvel3d::AWList PlotItemGap::addControls(QWidget* parent) {
    auto* row =
        FluidItemControls::doubleRow(parent, tr("Gap threshold"), gapThreshold_, this,
                                     SLOT(setGapThreshold(const double&)), SIGNAL(gapThresholdChanged(const double&)));
    return morvel3d::AWList{row} + PlotItem::addControls(parent);
}

void PlotItemGap::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 0, QLatin1String(blockName));
    stream << gapThreshold_;
}

void PlotItemGap::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 0, QLatin1String(blockName));
    double threshold = noThreshold;
    stream >> threshold;
    block.end();
    // NaN is replaced before the call because setGapThreshold() ignores NaN, which would leave the
    // item's previous threshold in force.
    setGapThreshold(std::isnan(threshold) ? noThreshold : threshold);
}

morvel3d::PlotItem* PlotItemGap::getClone(QObject* parent) const { return new PlotItemGap(parent); }

void PlotItemGap::setGapThreshold(const double& value) {
    // The equality test alone would let NaN through, since NaN equals nothing. Once stored, it
    // would make each gap comparison in walk() fail and empty the plot.
    if (std::isnan(value) || value == gapThreshold_) return;
    gapThreshold_ = value;
    regenerateRequired(true);
}

void PlotItemGap::generate(morvel3d::RenderTarget* target) {
    // Old points must go before new records are built, or the vertex indexes would no longer line
    // up with the records.
    points_.getAttContour()->clear();
    points_.clear();
    generateRecords(target);
}

void PlotItemGap::walk() {
    FluidItemModel m;
    if (!m.open()) return;
    const morvellattice::ILattice* lattice = m.lattice();
    if (!lattice) return;
    const int64_t count = lattice->springCount();
    for (int64_t i = 0; i < count; ++i) {
        if (!m.ready()) return;
        const morvellattice::ISpring* spring = lattice->spring(i);
        if (!spring || !spring->fluidElement()) continue;
        const double gap = spring->aperture(m.units);
        // Written as a negated "less than" so that a NaN gap is skipped too. The limit is strict:
        // with a threshold of 0.001, a gap of 0.001 is dropped and 0.0009 is kept.
        if (!(gap < gapThreshold_)) continue;
        const DVect3 mid =
            (lattice->nodePosition(spring->end1(), m.units) + lattice->nodePosition(spring->end2(), m.units)) * 0.5;
        points_.addPoint(map_.transform(mid), gap);
        // Numbers count kept springs from 1, not lattice positions: if springs 0 and 2 pass and 1
        // does not, they get numbers 1 and 2. The spring's own id is stored for the pick text.
        records_.push_back({records_.size() + 1, spring->id(), float(gap)});
    }
}

QStringList PlotItemGap::pickLines(qint64 number) const {
    const GapRecord* r = record(number);
    // walk() starts numbering at 1, so 0 marks a record without a spring.
    if (!r || r->number == 0) return {};
    return {
        QStringLiteral("Id = %1, Gap %2").arg(FluidItemText::shownId(r->springId), FluidItemText::exp3(r->aperture))};
}

bool PlotItemGap::getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned index, DVect3* out) {
    return vertexAt(points_, index, out);
}
