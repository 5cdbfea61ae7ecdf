/*
 * Shows the lattice nodes marked as cluster boundary, leaving out those in the removed core.
 * generate() clears the points, runs the base generation and then lets walk() scan the whole
 * lattice and add the mapped positions. Changes to the points, the map or the kernel's plot state
 * ask for a new generation. The points' settings are saved inside the item's own block, and
 * restore() reads them back through FluidItemGuard.
 */
#include "plotitems/fluid/PlotItemsClusterBoundary.h"

#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/SaveBlock.h"

#include "core/ILattice.h"
#include "core/INode.h"
#include "core/Kernel.h"

namespace {
const char* const blockName = "PlotItemsClusterBoundary";
}

PlotItemsClusterBoundary::PlotItemsClusterBoundary(QObject* parent) : PlotItem(parent, 0) {
    insertEntityPrivate(nullptr, &points_);
    insertEntityPrivate(nullptr, &map_);
    // The points go in the item's own block.
    points_.setSkipOperation(SkipSave | SkipRestore, true);
    morvel3d::AttList* list = points_.getAttList();
    list->setListName(QStringLiteral("Colors"));
    list->getHeading()->setText(QStringLiteral("Cluster Boundary Nodes"));
    // This first label has index 0, which walk() tests to see whether to draw and passes to
    // addPoint() for each node.
    list->addLabel(QStringLiteral("Cluster Boundary Nodes"), QColor(), true);
    for (int i = 0; i < 3; ++i)
        list->setSwitch(i, true);
    connect(&points_, &morvel3d::Entity::renderRequired, this, [this] { regenerateRequired(true); });
    connect(&map_, &morvel3d::AttMap::mapChanged, this, [this] { regenerateRequired(true); });
    // An item can be created while there is no kernel; it then simply has no link to model
    // updates. With this as the context object, Qt drops the connection when the item is
    // destroyed.
    if (morvellattice::Kernel* k = morvellattice::Kernel::me_)
        connect(k, &morvellattice::Kernel::updatePlot, this, [this] { regenerateRequired(true); });
}

PlotItemsClusterBoundary::~PlotItemsClusterBoundary() = default;

void PlotItemsClusterBoundary::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 0, QLatin1String(blockName));
    points_.save(stream);
}

void PlotItemsClusterBoundary::restore(QDataStream& stream) {
    // The guard receives the reading as a callable, so restoreFields() holds just the field order
    // and the guard stays in charge of running it.
    FluidItemGuard::restore(*this, stream, [this](QDataStream& s) { restoreFields(s); });
}

void PlotItemsClusterBoundary::restoreFields(QDataStream& stream) {
    // Reads in the order save() writes: the base item first, then the block with the points.
    // Changing one side alone would shift the fields that follow.
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 0, QLatin1String(blockName));
    points_.restore(stream);
    block.end();
}

QString PlotItemsClusterBoundary::getTypeName() const { return QStringLiteral("Cluster Boundary Nodes"); }
QString PlotItemsClusterBoundary::getTypeNameString() const { return getTypeName(); }
morvel3d::PlotItem* PlotItemsClusterBoundary::getClone(QObject* parent) const {
    return new PlotItemsClusterBoundary(parent);
}
QString PlotItemsClusterBoundary::getKeyword() const { return QStringLiteral("custbound"); }
QList<morvel3d::PlotItem::Entry> PlotItemsClusterBoundary::getTreeNames() const {
    return FluidItemText::treeEntry(QStringLiteral("Cluster/Boundary Nodes"));
}

void PlotItemsClusterBoundary::generate(morvel3d::RenderTarget* target) {
    // walk() only adds points, so without this each generation would repeat the earlier ones. It
    // also leaves the item empty when walk() returns early.
    points_.clear();
    PlotItem::generate(target);
    walk();
}

void PlotItemsClusterBoundary::walk() {
    // With the label switched off there is nothing to draw, so the model is not opened and the
    // lattice is not scanned.
    if (!points_.getAttList()->getBool(0)) return;
    FluidItemModel m;
    if (!m.open()) return;
    const morvellattice::ILattice* lattice = m.lattice();
    if (!lattice) return;
    const int64_t count = lattice->nodeCount();
    for (int64_t i = 0; i < count; ++i) {
        // Tested for each node, so a model that stops being ready ends the scan; points added so
        // far stay.
        if (!m.ready()) return;
        const morvellattice::INode* node = lattice->node(i);
        // A marked node inside the removed core is skipped, as is an empty lattice slot.
        if (!node || !node->isOnClusterBoundary() || node->isInRemovedCore()) continue;
        // The position is read in the model's current units first and mapped afterwards.
        points_.addPoint(map_.transform(node->position(m.units)), 0);
    }
}

void PlotItemsClusterBoundary::clear() { PlotItem::clear(); }

QStringList PlotItemsClusterBoundary::processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) {
    return PlotItem::processMouseOver(target, point);
}

bool PlotItemsClusterBoundary::getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned index, DVect3* out) {
    if (out) *out = points_.getVertex(int(index));
    return true;
}
