/*
 * Walks the open fluid joints and turns their pipes into coloured line segments with a pick record
 * each. generate() empties lines_ and then calls generateRecords(); walk() appends to lines_ and
 * records_ in the same step, so one index serves both. pickLines() and getSurfacePosition() depend
 * on that pairing when they answer a pick. The item's own save block carries no settings.
 */
#include "plotitems/fluid/PlotItemConnectedPipes.h"

#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/SaveBlock.h"

#include "core/Kernel.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"
#include "fluid/IPipe.h"

#include "gorsk/Format.h"

#include <cmath>

namespace {
const char* const blockName = "PlotItemConnectedPipes";
}

PlotItemConnectedPipes::PlotItemConnectedPipes(QObject* parent)
    : FluidRecordItem(parent, {"Fluid node connected pipes", "fjconnectedpipes", "Monitor/Connected Pipes"}) {
    insertEntityPrivate(nullptr, &lines_);
    insertEntityPrivate(nullptr, &map_);
    for (auto signal : {&morvel3d::Entity::renderRequired, &morvel3d::Entity::changed})
        connect(&lines_, signal, this, [this] { regenerateRequired(true); });
    connect(lines_.getAttContour(), &morvel3d::Entity::changed, this, [this] { regenerateRequired(true); });
    // walk() applies map_ to the end points before they reach lines_, so a changed map needs new
    // segments, not just a redraw.
    regenerateOn(map_);
}

PlotItemConnectedPipes::~PlotItemConnectedPipes() = default;

void PlotItemConnectedPipes::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    FluidItemText::addUnitsLine(painter, legend, QStringLiteral("Aperture (m)"), QStringLiteral("Aperture (in)"));
}

void PlotItemConnectedPipes::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 4, QLatin1String(blockName));
}

void PlotItemConnectedPipes::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    // Reads in the order save() writes: the base data first, then the block under the same name
    // and version.
    morvel3d::RestoreBlock block(stream, 4, QLatin1String(blockName));
    block.end();
}

morvel3d::PlotItem* PlotItemConnectedPipes::getClone(QObject* parent) const {
    return new PlotItemConnectedPipes(parent);
}

void PlotItemConnectedPipes::generate(morvel3d::RenderTarget* target) {
    lines_.clear();
    generateRecords(target);
}

void PlotItemConnectedPipes::walk() {
    FluidItemModel m;
    if (!m.open()) return;
    m.eachJoint([&](const morvellattice::IFJoint& joint) {
        if (!joint.isOpen()) return;
        const int pipes = joint.getNumberPipes();
        if (pipes == 0) return;
        const DVect3 from = map_.transform(joint.getPosition(m.units));
        const double aperture = joint.getAperture(m.units);
        for (int p = 0; p < pipes; ++p) {
            const morvellattice::IPipe* pipe = joint.getPipeAt(p);
            // This joint may be either end of the pipe, so the ends are told apart by address and
            // the opposite one is taken.
            const morvellattice::IFJoint* other =
                pipe->getFJoint1() == &joint ? pipe->getFJoint2() : pipe->getFJoint1();
            if (!other) continue;
            const DVect3 to = map_.transform(other->getPosition(m.units));
            // Apertures of 0.002 and 0.004 give 0.003. A NaN at either end makes the mean NaN, and
            // the pipe is then left out before a line or a record exists.
            const double value = (other->getAperture(m.units) + aperture) * 0.5;
            if (std::isnan(value)) continue; // no colour for it
            lines_.addObject(QVector<DVect3>{from, to}, value, quint64(joint.getSeq()));
            PipeSegmentRecord r;
            // Taken before the push, so the first segment gets 1 and skipped pipes leave no gap in
            // the numbers.
            r.number = records_.size() + 1;
            r.value = float(value);
            const double ends[6] = {from.x(), from.y(), from.z(), to.x(), to.y(), to.z()};
            for (int k = 0; k < 6; ++k)
                r.ends[k] = float(ends[k]);
            records_.push_back(r);
        }
    });
}

QStringList PlotItemConnectedPipes::pickLines(qint64 number) const {
    const PipeSegmentRecord* r = record(number);
    if (!r || r->number == 0) return {};
    return {qformatPercent("Aperture %1 ", r->value), FluidItemText::ends(r->ends)};
}

bool PlotItemConnectedPipes::getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned index, DVect3* out) {
    // index counts from 0 while record numbers start at 1. The size of records_ also bounds
    // lines_, because walk() adds to both together.
    if (index >= records_.size()) return false;
    if (out) *out = lines_.getVertex(lines_.getObject(int(index)).first);
    return true;
}
