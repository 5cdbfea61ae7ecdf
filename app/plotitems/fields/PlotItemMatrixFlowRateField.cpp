/*
 * Draws the flow vector of each readable zone and keeps a list of magnitudes parallel to the
 * arrows. A generation empties both, runs the base class, then lets fill add arrow and record
 * together. Picking relies on that pairing: the object number found under the mouse is used
 * directly as the record index.
 */
#include "PlotItemMatrixFlowRateField.h"

#include "ZoneFieldRead.h"

#include "plotitems/attributes/BlockRestore.h"

#include "cassel/CutPlaneInformation.h"
#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "core/Kernel.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"
#include "zones/IGrid.h"
#include "zones/IZoneExport.h"

using namespace morvel3d;
using morvellattice::Kernel;

PlotItemMatrixFlowRateField::PlotItemMatrixFlowRateField(QObject* parent)
    : PlotItem(parent, 0), vectorDisplay_(nullptr) {
    insertEntityPrivate(nullptr, &vectorDisplay_);
    vectorDisplay_.setUsesColorByMagnitude(true);
    vectorDisplay_.setColorByMagnitude(true);
    vectorDisplay_.setArrowHead(false);
    // A change in the display rebuilds the whole item, so arrows and records are made again
    // together.
    connect(&vectorDisplay_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    if (Kernel::me_) connect(Kernel::me_, &Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
}

PlotItemMatrixFlowRateField::~PlotItemMatrixFlowRateField() = default;

void PlotItemMatrixFlowRateField::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 0, QStringLiteral("PlotItemMatrixFlowRateField"));
}

void PlotItemMatrixFlowRateField::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 0, QStringLiteral("PlotItemMatrixFlowRateField"));
        block.end();
    });
}

void PlotItemMatrixFlowRateField::clear() {
    PlotItem::clear();
    records_.clear();
}

void PlotItemMatrixFlowRateField::generate(RenderTarget* target) {
    // Arrows and records must both start from zero, otherwise the indices of the new arrows would
    // not match the new records.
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

void PlotItemMatrixFlowRateField::fill() {
    const CutPlaneInformation& cut = getCutPlaneInformation();
    ZoneFieldRead m;
    if (!m.open()) return;
    const int32_t n = m.zoneCount();
    for (int32_t i = 0; i < n; ++i) {
        // Asked again for each zone, because the model may stop being ready during the loop. The
        // arrows added so far stay, each with its record.
        if (!m.global->isModelReady()) return;
        const auto* zone = dynamic_cast<const morvellattice::IZoneExport*>(m.grid->zone(i));
        if (!zone) continue;
        // The centre is scaled to display length here, while the flux call is given the unit
        // choice itself.
        const DVect3 centre = zone->extent().centre() * m.lengthScale;
        const DVect3 vector = zone->matrixFlowRateFlux(m.lattice, m.fieldUnits);
        // a record only for an arrow the display kept, so that arrow n is record n
        if (!vectorDisplay_.addVector(cut, centre, vector, 0, false)) continue;
        FlowRateRecord r;
        // Counts kept arrows, not zones. If zone 1 of zones 0, 1 and 2 is dropped, zone 2 gets
        // record 1 with number 2. Numbers start at 1, so 0 can mean no record.
        r.number = uint64_t(records_.size()) + 1;
        r.magnitude = float(vector.mag());
        records_.push_back(r);
    }
}

QStringList PlotItemMatrixFlowRateField::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = getObjectNumber(target, point, 0, false);
    // A negative pick, an index past the records or a number of 0 adds nothing to the base's
    // lines.
    if (n < 0 || size_t(n) >= records_.size() || records_[size_t(n)].number == 0) return lines;
    lines << QStringLiteral("Matrix Flow Rate (mag):  %1").arg(double(records_[size_t(n)].magnitude), 0, 'e', 3);
    return lines;
}

bool PlotItemMatrixFlowRateField::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    // out may be null, in which case the call only tells whether arrow n exists.
    if (out) *out = vectorDisplay_.getPosition(int(n));
    return true;
}
