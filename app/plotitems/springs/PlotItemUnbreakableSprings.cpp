/*
 * Draws a disk across the middle of each unbreakable spring and stops with an exception if one of
 * them is broken. walk filters the springs, works out centre, normal and radius, and lets the disk
 * set apply the cut plane. Only a disk that was accepted gets a record, so record n belongs to
 * disk n, which getSurfacePosition relies on.
 */
#include "plotitems/springs/PlotItemUnbreakableSprings.h"

#include "plotitems/springs/SpringItemModel.h"
#include "plotitems/springs/SpringItemText.h"

#include "cassel/SaveBlock.h"

#include "core/ILattice.h"
#include "core/ISpring.h"

#include "gorsk/Exception.h"

#include <algorithm>

namespace {
const char* const blockName = "PlotItemUnbreakableSprings";
constexpr double feetPerMetre = 3.280839895013123;
} // namespace

PlotItemUnbreakableSprings::PlotItemUnbreakableSprings(QObject* parent)
    : SpringRecordItem(parent), disks_(nullptr, nullptr, nullptr, nullptr) {
    insertEntityPrivate(nullptr, &disks_);
    disks_.setPointDrawMode(1);
    disks_.setSides(8);
    disks_.outlined = false;
    disks_.twoSided = true;
    // The disks are coloured by label alone: walk passes 0.0 as the value of each one.
    disks_.setUsesColorByValueControls(false);
    morvel3d::AttList* list = disks_.getAttList();
    list->setListName(QStringLiteral("Colors"));
    list->getHeading()->setText(labelText());
    list->setSwitch(0, true);
    list->setSwitch(2, false);
    list->setIndexMode(true);
    regenerateOn(disks_, false);
}

PlotItemUnbreakableSprings::~PlotItemUnbreakableSprings() = default;

void PlotItemUnbreakableSprings::walk() {
    SpringItemModel m;
    if (!m.open(true)) return;
    const int label = disks_.getAttList()->findOrCreateLabel(labelText(), true);
    // With the label off no spring is visited, so the broken-spring check below does not run
    // either.
    if (!disks_.getAttList()->getBool(label)) return;
    const morvel3d::CutPlaneInformation& cut = getCutPlaneInformation();
    const int64_t count = m.lattice->springCount();
    for (int64_t i = 0; i < count; ++i) {
        const morvellattice::ISpring* spring = m.lattice->spring(i);
        if (!m.ready()) return;
        if (!spring || !spring->isUnbreakable()) continue;
        // the radius is metres; in field units it goes to feet with the positions
        double radius = m.lattice->springRadius(spring);
        if (m.units) radius *= feetPerMetre;
        const DVect3 p1 = m.lattice->nodePosition(spring->end1(), m.units);
        const DVect3 p2 = m.lattice->nodePosition(spring->end2(), m.units);
        const DVect3 centre = (p1 + p2) * 0.5;
        const double length = (p2 - p1).mag();
        // Dividing by the length gives a unit normal. When both ends coincide the zero vector is
        // passed on instead, which avoids a division by zero.
        const DVect3 normal = length > 0.0 ? (p2 - p1) / length : p2 - p1;
        // Tested before the disk is added, so a broken spring is reported even where the cut plane
        // would have dropped its disk.
        if (spring->brokenState() != 0)
            throw Exception("Error: detected a broken spring with 'SPRING_UNBREAKABLE'flag");
        if (!disks_.addDisk(cut, centre, normal, radius, label, 0.0)) continue;
        springitems::SpringEndsRecord r;
        // Numbered from 1, since pickLines takes number 0 as no record and returns no text.
        r.number = records_.size() + 1;
        const float ends[6] = {float(p1.x()), float(p1.y()), float(p1.z()),
                               float(p2.x()), float(p2.y()), float(p2.z())};
        std::copy(ends, ends + 6, r.ends);
        records_.push_back(r);
    }
}

QStringList PlotItemUnbreakableSprings::pickLines(const springitems::SpringEndsRecord& r) const {
    if (r.number == 0) return {};
    return {SpringItemText::ends(r.ends)};
}

void PlotItemUnbreakableSprings::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (records_.empty()) SpringItemText::addLine(painter, legend, QStringLiteral("No unbreakable springs to show"));
}

bool PlotItemUnbreakableSprings::getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n,
                                                    DVect3* out) {
    // Checking against the records also bounds the disk index, as the two are added together. The
    // result is the first vertex of disk n, whatever point was clicked, and out may be null when
    // only the answer yes or no is wanted.
    if (n >= records_.size()) return false;
    if (out) *out = disks_.getVertex(disks_.getObject(int(n)).first);
    (void)target;
    (void)point;
    return true;
}

void PlotItemUnbreakableSprings::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 0, QLatin1String(blockName));
}

// The base's data comes first and the block after it, the same order as in save; the stream would
// be misread otherwise.
void PlotItemUnbreakableSprings::restoreBlock(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 0, QLatin1String(blockName));
    block.end();
}
