/*
 * Draws the springs of each cluster as line segments and keeps one pick record per segment.
 * generate() empties the lines before handing over to generateRecords(); walk() opens the model
 * and passes each cluster's two spring lists to addSpringLines(), which extends lines_ and
 * records_ together. pickLines() later looks a record up by number, so a line must not be added
 * without its record. The saved block holds the lines only.
 */
#include "plotitems/fluid/PlotItemsClusterSprings.h"

#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/SaveBlock.h"

#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "fluid/Clust.h" // the lattice lists its clusters by class; read as ICluster
#include "fluid/ICluster.h"

namespace {
const char* const blockName = "PlotItemsClusterSprings";
}

PlotItemsClusterSprings::PlotItemsClusterSprings(QObject* parent)
    : FluidRecordItem(parent, {"Spring Clusters", "springcluster", "Cluster/Springs"}) {
    insertEntityPrivate(nullptr, &lines_);
    // The lines go in the item's own block.
    lines_.setSkipOperation(SkipSave | SkipRestore, true);
    morvel3d::AttList* list = lines_.getAttList();
    list->setListName(QStringLiteral("Spring Clusters"));
    list->getHeading()->setText(QStringLiteral("Spring Clusters"));
    for (int i = 0; i < 3; ++i)
        list->setSwitch(i, true);
    // Label switches are read only while the springs are walked, so a change in lines_ has to lead
    // to a new generation.
    regenerateOn(lines_);
}

PlotItemsClusterSprings::~PlotItemsClusterSprings() = default;

void PlotItemsClusterSprings::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 0, QLatin1String(blockName));
    lines_.save(stream);
}

// The reads mirror save(): the base item first, then the block with the lines inside it. Swapping
// two of them would misread the rest of the stream.
void PlotItemsClusterSprings::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 0, QLatin1String(blockName));
    lines_.restore(stream);
    block.end();
}

morvel3d::PlotItem* PlotItemsClusterSprings::getClone(QObject* parent) const {
    return new PlotItemsClusterSprings(parent);
}

void PlotItemsClusterSprings::generate(morvel3d::RenderTarget* target) {
    lines_.clear();
    generateRecords(target);
}

void PlotItemsClusterSprings::walk() {
    FluidItemModel m;
    if (!m.open()) return;
    const morvellattice::ILattice* lattice = m.lattice();
    if (!lattice) return;
    for (const morvellattice::ICluster* cluster : lattice->clusters()) {
        // Asked again for each cluster before it is touched, so a model that stops being ready
        // ends the walk with the lines added so far.
        if (!m.ready()) return;
        if (!cluster) continue;
        morvel3d::AttList* list = lines_.getAttList();
        addSpringLines(*lattice, cluster->springsIn(), list->findOrCreateLabel(QStringLiteral("Inside"), true),
                       m.units);
        addSpringLines(*lattice, cluster->springsIntersect(), list->findOrCreateLabel(QStringLiteral("In-Out"), true),
                       m.units);
    }
}

void PlotItemsClusterSprings::addSpringLines(const morvellattice::ILattice& lattice,
                                             const QVector<morvellattice::ISpring*>& springs, int label,
                                             bool fieldUnits) {
    // A label switched off adds neither lines nor records, so the numbering covers drawn springs
    // only.
    if (!lines_.getAttList()->getBool(label)) return;
    for (const morvellattice::ISpring* spring : springs) {
        if (!spring) continue;
        const DVect3 p1 = lattice.nodePosition(spring->end1(), fieldUnits);
        const DVect3 p2 = lattice.nodePosition(spring->end2(), fieldUnits);
        lines_.addVertex(p1, true);
        lines_.addVertex(p2, true);
        lines_.markObject(label, 0);
        // Numbers start at 1 and run on across labels and clusters: two inside springs followed by
        // one crossing spring get 1, 2 and 3. A spring listed by two clusters gets a line and a
        // record for each.
        records_.push_back({records_.size() + 1, {p1.x(), p1.y(), p1.z(), p2.x(), p2.y(), p2.z()}});
    }
}

QStringList PlotItemsClusterSprings::pickLines(qint64 number) const {
    const SpringEndsRecord* r = record(number);
    if (!r || r->number == 0) return {};
    return {FluidItemText::ends(r->ends)};
}

bool PlotItemsClusterSprings::getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index,
                                                 DVect3* out) {
    // A line has no single position to report, so the point on it is worked out from the screen
    // point.
    if (out) lines_.getIntersection(target, point, index, out);
    return true;
}
