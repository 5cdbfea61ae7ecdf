/*
 * Draws one marker per borehole node after the first, coloured by the node's flow rate. A generate
 * empties the markers, then the records, and walk() refills both side by side, so that an object
 * number finds its record for the mouse-over text and its marker for the surface position.
 */
#include "plotitems/fluid/PlotItemBoreholeFlowRate.h"

#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "core/Kernel.h"
#include "fluid/IFBoreholeContainer.h"
#include "fluid/IFluidBHNode.h"
#include "fluid/IFluidBorehole.h"

#include <cmath>

namespace {
const char* const blockName = "PlotItemBoreholeFlowRate";
}

PlotItemBoreholeFlowRate::PlotItemBoreholeFlowRate(QObject* parent)
    : FluidRecordItem(parent,
                      {"Cluster Injection Rate", "boreholeClusterInjectionRate", "Fluid/Cluster Injection Rate"}) {
    insertEntityPrivate(nullptr, &markers_);
    insertEntityPrivate(nullptr, &map_);
    // The markers go in the item's own block.
    markers_.setSkipOperation(SkipSave | SkipRestore, true);
    setUpValueMarkers(markers_);
    regenerateOn(map_);
}

PlotItemBoreholeFlowRate::~PlotItemBoreholeFlowRate() = default;

void PlotItemBoreholeFlowRate::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    FluidItemText::addUnitsLine(painter, legend, QStringLiteral("Injection Rate (m3/s)"),
                                QStringLiteral("Injection Rate (Bbl/min)"));
}

void PlotItemBoreholeFlowRate::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 0, QLatin1String(blockName));
    markers_.save(stream);
}

// Must read in the order save() writes: the base first, then the markers inside the named block.
// The restore guard also runs it on a snapshot made by save() to roll back a failed restore.
void PlotItemBoreholeFlowRate::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 0, QLatin1String(blockName));
    markers_.restore(stream);
    block.end();
}

morvel3d::PlotItem* PlotItemBoreholeFlowRate::getClone(QObject* parent) const {
    return new PlotItemBoreholeFlowRate(parent);
}

void PlotItemBoreholeFlowRate::generate(morvel3d::RenderTarget* target) {
    // generateRecords() empties only the records and the base's part, so the markers have to be
    // cleared first or old ones would shift the numbering.
    markers_.clear();
    generateRecords(target);
}

void PlotItemBoreholeFlowRate::walk() {
    FluidItemModel m;
    if (!m.open()) return;
    const morvellattice::IFBoreholeContainer* boreholes = m.global->getBoreholes();
    if (!boreholes) return;
    for (int i = 0; i < boreholes->getNumberBoreholes(); ++i) {
        if (!m.ready()) return;
        const morvellattice::IFluidBorehole* borehole = boreholes->getBorehole(i);
        const morvellattice::IFluidBHNode* head = borehole ? borehole->getFirstNode() : nullptr;
        // The walk starts at the node after the head, so a borehole with a single node draws
        // nothing.
        for (const morvellattice::IFluidBHNode* node = head ? head->getNext() : nullptr; node; node = node->getNext()) {
            if (!m.ready()) return;
            // The number comes from the records kept so far, so a skipped node uses none up: rates
            // 0.1, NaN and 0.3 give two markers, numbered 1 and 2.
            const uint64_t id = records_.size() + 1;
            const double rate = node->getFlowRate(m.units);
            if (std::isnan(rate)) continue; // no colour for it
            markers_.addMarkerWithID(map_.transform(node->getPosition(m.units)), 0, rate, 0.0, id);
            // Marker and record are added as a pair; adding one without the other would make later
            // picks show another node's rate.
            records_.push_back({id, float(rate)});
        }
    }
}

QStringList PlotItemBoreholeFlowRate::pickLines(qint64 number) const {
    const MarkerValueRecord* r = record(number);
    if (!r || r->number == 0) return {};
    // QString::arg() replaces the lowest-numbered place marker present, so the lone %2 takes the
    // rate.
    return {QStringLiteral("Flow Rate %2").arg(FluidItemText::exp3(r->value))};
}

bool PlotItemBoreholeFlowRate::getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned index, DVect3* out) {
    return vertexAt(markers_, index, out);
}
