/*
 * Wires the chart in as a child entity, so that the item asks for drawing or reports a change when
 * the chart does.
 */
#include "cassel/PlotItemChart.h"

namespace morvel3d {

PlotItemChart::PlotItemChart(QObject* parent, DI2Chart* chart, int type) : PlotItemTwoDim(parent, type) {
    if (!chart) {
        owned_ = std::make_unique<DI2Chart>();
        chart = owned_.get();
    }
    chart_ = chart;
    insertEntityPrivate(nullptr, chart_);
    chart_->setSkipOperation(SkipSave | SkipRestore, true);
    connect(chart_, &Entity::renderRequired, this, &Entity::renderRequired);
    connect(chart_, &Entity::changed, this, &Entity::changed);
}

PlotItemChart::~PlotItemChart() {
    // Detached while still alive: owned_ deletes the chart after this body, before the base
    // destructor runs.
    if (owned_) removeEntity(owned_.get());
}

void PlotItemChart::saveChart(QDataStream& stream) const { chart_->save(stream); }

void PlotItemChart::restoreChart(QDataStream& stream) { chart_->restore(stream); }

} // namespace morvel3d
