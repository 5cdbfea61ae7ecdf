/*
 * Draws the open fluid joints as points sorted under two labels, according to whether fines have
 * plugged them. The label list inside points_ holds the switches that walk consults, and
 * regenerateOn ties the item to changes in points_. Each run clears the points and then adds a
 * point and a record per visible joint; the caption count and the mouse-over text both come from
 * those records.
 */
#include "plotitems/fluid/PlotitemFluidNodeFines.h"

#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/SaveBlock.h"

#include "core/Kernel.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"

namespace {
const char* const blockName = "PlotitemFluidNodeFines";
}

PlotitemFluidNodeFines::PlotitemFluidNodeFines(QObject* parent)
    : FluidRecordItem(parent, {"Fines", "fines", "Fluid/Fines"}) {
    insertEntityPrivate(nullptr, &points_);
    points_.getAttList()->setListName(QStringLiteral("Fluid Joints"));
    points_.getAttList()->getHeading()->setText(QStringLiteral("Fluid Joints"));
    points_.getAttList()->setSwitch(0, true);
    points_.getAttList()->setSwitch(1, true);
    points_.getAttList()->setSwitch(2, true);
    regenerateOn(points_);
}

PlotitemFluidNodeFines::~PlotitemFluidNodeFines() = default;

void PlotitemFluidNodeFines::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    // Counts the joints drawn, not those hidden by their label. %L2 is the only marker and so
    // takes the single argument, with the locale's digit grouping: 12345 reads 12,345 in an
    // English locale.
    FluidItemText::addLine(painter, legend, QStringLiteral("Fluid nodes (%L2)").arg(quint64(records_.size())));
}

void PlotitemFluidNodeFines::save(QDataStream& stream) const {
    PlotItem::save(stream);
    // The block has no fields but must still be opened, as restoreFields expects one of this name
    // and version after the base part.
    morvel3d::SaveBlock block(stream, 0, QLatin1String(blockName));
}

void PlotitemFluidNodeFines::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 0, QLatin1String(blockName));
    block.end();
}

morvel3d::PlotItem* PlotitemFluidNodeFines::getClone(QObject* parent) const {
    return new PlotitemFluidNodeFines(parent);
}

void PlotitemFluidNodeFines::generate(morvel3d::RenderTarget* target) {
    // Only the points are cleared; walk looks the labels up again.
    points_.clear();
    generateRecords(target);
}

void PlotitemFluidNodeFines::walk() {
    FluidItemModel m;
    if (!m.open()) return;
    m.eachJoint([&](const morvellattice::IFJoint& joint) {
        if (!joint.isOpen()) return;
        morvel3d::AttList* list = points_.getAttList();
        // The label has to exist before its switch can be read, so it is found or created even
        // when its joints turn out to be hidden.
        const int label = list->findOrCreateLabel(
            joint.isPluggedWithFines() ? QStringLiteral("Plugged with fines") : QStringLiteral("Fluid Node"), true);
        // Leaves before both additions, so a hidden joint gets no record and numbering stays
        // without gaps.
        if (!list->getBool(label)) return;
        points_.addPoint(joint.getPosition(m.units), label);
        records_.push_back({records_.size() + 1, joint.getSeq()});
    });
}

QStringList PlotitemFluidNodeFines::pickLines(qint64 number) const {
    const FluidNodeRecord* r = record(number);
    if (!r || r->number == 0) return {};
    return {QStringLiteral("Fluid node id %1").arg(FluidItemText::shownId(r->jointId))};
}

bool PlotitemFluidNodeFines::getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned index, DVect3* out) {
    return vertexAt(points_, index, out);
}
