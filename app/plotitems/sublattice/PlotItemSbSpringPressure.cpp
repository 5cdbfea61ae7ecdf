/*
 * Places points at the middles of springs, valued by their matrix pressure, and keeps a record
 * beside each for mouse-over. generate empties the points, their contour and the records, and walk
 * then refills points and records together, so an index means the same spring in both. The state
 * filter and the threshold are read during the walk, which is why their setters ask for a
 * regeneration.
 */
#include "plotitems/sublattice/PlotItemSbSpringPressure.h"

#include "plotitems/attributes/BlockRestore.h"
#include "plotitems/sublattice/SbItemModel.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "sublattice/IZoneSB.h"

#include "core/INode.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

#include <QDataStream>

#include <cmath>
#include <limits>

using namespace morvel3d;

namespace {
const QString blockName = QStringLiteral("PlotItemSbSpringPressure");
// Split at the commas for the list control, so the order defines springState_: 0 all, 1 broken, 2
// intact. The filter in walk, the caption's array and the save block use the same numbers.
const QString springStates = QStringLiteral("All,Broken,Intact");
constexpr double largest = std::numeric_limits<double>::max();
bool differs(double a, double b) { return a != b || std::isnan(a) || std::isnan(b); }
} // namespace

PlotItemSbSpringPressure::PlotItemSbSpringPressure(QObject* parent)
    : SbPlotItem(parent, false), points_(1, nullptr, nullptr) {
    insertEntityPrivate(nullptr, &map_);
    insertEntityPrivate(nullptr, &points_);
    // saved and restored in the item's own block
    points_.setSkipOperation(SkipSave | SkipRestore, true);
    connect(&points_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    if (AttContour* contour = points_.getAttContour())
        connect(contour, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    connect(&map_, &AttMap::mapChanged, this, [this](int) { regenerateRequired(true); });
    if (morvellattice::Kernel::me_)
        connect(morvellattice::Kernel::me_, &morvellattice::Kernel::updatePlot, this,
                [this](int) { regenerateRequired(true); });
}

PlotItemSbSpringPressure::~PlotItemSbSpringPressure() = default;

void PlotItemSbSpringPressure::setPressureThreshold(const double& threshold) {
    if (!differs(threshold, pressureThreshold_)) return;
    pressureThreshold_ = threshold;
    regenerateRequired(true);
}

void PlotItemSbSpringPressure::setSpringState(int state) {
    if (state == springState_) return;
    springState_ = state;
    emit springStateChanged(state);
    regenerateRequired(true);
}

void PlotItemSbSpringPressure::copy(const Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemSbSpringPressure*>(other)) setSpringState(o->springState_);
}

void PlotItemSbSpringPressure::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    const morvellattice::ModelData* model = SbItemModel::description();
    if (!legend || !model) return;
    static const char* const states[] = {"All springs,", "Broken springs,", "Intact springs,"};
    // springState_ can hold any int that a caller or a save block supplies, so the range is tested
    // before indexing. A state of 5 gets no state text, and walk then filters out neither broken
    // nor intact springs.
    const QString state = springState_ >= 0 && springState_ <= 2 ? QLatin1String(states[springState_]) : QString();
    legend->add(painter,
                state + (model->useFieldUnits ? QStringLiteral(" Pressure (psi)") : QStringLiteral(" Pressure (Pa)")),
                2, true);
}

AWList PlotItemSbSpringPressure::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* threshold = AttributeWidget::addRow(QStringLiteral("Pressure threshold"), parent);
    threshold->addDoubleTool(pressureThreshold_, -largest, largest);
    threshold->addStretchTool(1);
    threshold->doubleConnect(this, SLOT(setPressureThreshold(const double&)),
                             SIGNAL(pressureThresholdChanged(const double&)));
    list.append(threshold);
    AttributeWidget* state = AttributeWidget::addRow(QStringLiteral("Spring State"), parent);
    state->addListTool(springStates.split(QLatin1Char(',')), springState_);
    state->addStretchTool(1);
    state->listConnect(this, SLOT(setSpringState(int)), SIGNAL(springStateChanged(int)));
    list.append(state);
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemSbSpringPressure::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 1, blockName);
    stream << pressureThreshold_ << qint32(springState_);
    // The points' own data closes the block, after the threshold and the state; restore must read
    // the three in this order.
    points_.save(stream);
}

void PlotItemSbSpringPressure::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 1, blockName);
        double threshold = pressureThreshold_;
        qint32 state = springState_;
        stream >> threshold >> state;
        // points_ is restored in place, while the threshold and the state wait in locals until the
        // block has been checked. Those locals give points_ no protection from a refusal further
        // down; that rests on restoreOrKeep.
        points_.restore(stream);
        blockrestore::checkStream(stream, blockName);
        block.end();
        // A NaN threshold would make the comparison in walk false for any pressure and leave the
        // plot empty, so the present value is kept instead.
        setPressureThreshold(blockrestore::limitOrUnset(threshold, pressureThreshold_));
        setSpringState(state);
    });
}

void PlotItemSbSpringPressure::clear() {
    PlotItem::clear();
    records_.clear();
}

void PlotItemSbSpringPressure::generate(RenderTarget* target) {
    points_.clear();
    records_.clear();
    if (AttContour* contour = points_.getAttContour()) contour->clear();
    // This call is outside the try, but records_ is already empty here, so an exception from the
    // base leaves no records of the previous plot.
    PlotItem::generate(target);
    try {
        walk();
    } catch (...) {
        records_.clear();
        throw;
    }
}

void PlotItemSbSpringPressure::walk() {
    SbItemModel m;
    if (!m.open()) return;
    // Counts accepted points from 1, so it equals the record's index plus one and leaves 0 free to
    // mean no spring.
    int64_t sequence = 1;
    const int32_t zones = m.zoneCount();
    for (int32_t i = 0; i < zones; ++i) {
        if (!m.ready()) return;
        const morvellattice::IZoneSB* zone = m.zone(i);
        if (!zone) continue;
        for (const morvellattice::ISpring* s : zone->springs()) {
            if (!s) continue;
            const bool broken = s->brokenState() != 0;
            if ((springState_ == 1 && !broken) || (springState_ == 2 && broken)) continue;
            const double p = s->matrixPressure(m.units);
            // A strict lower bound: at a threshold of 0 a spring with pressure 0 is left out and
            // one with 0.1 passes. A NaN pressure fails the test too.
            if (!(p > pressureThreshold_)) continue;
            const morvellattice::INode *a = nullptr, *b = nullptr;
            if (!m.ends(*zone, *s, &a, &b)) continue;
            // The ends are mapped first and averaged afterwards, which keeps the point at the
            // middle of the straight line between the mapped ends, even under a map that is not
            // linear.
            const DVect3 point = (map_.transform(a->position(m.units)) + map_.transform(b->position(m.units))) * 0.5;
            // A refused point uses up no sequence number and gets no record, so point and record
            // indices stay equal.
            if (points_.addPoint(point, p) < 0) continue;
            records_.push_back({sequence++, uint32_t(uint64_t(s->id())) + 1, float(p)});
        }
    }
}

QStringList PlotItemSbSpringPressure::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = sbPickedRecord(*this, target, point, records_.size());
    if (n < 0) return lines;
    const SbPressureRecord& r = records_[size_t(n)];
    if (r.sequence == 0) return lines;
    lines << QStringLiteral("Id = %1, Pressure %2").arg(r.id).arg(double(r.pressure), 0, 'e', 3);
    return lines;
}

bool PlotItemSbSpringPressure::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    // The vertex was stored after mapping, so the position handed out is in mapped coordinates; a
    // null out just asks whether the record exists.
    if (out) *out = points_.getVertex(points_.getObject(int(n)).first);
    return true;
}
