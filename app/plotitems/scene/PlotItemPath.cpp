/*
 * Builds the markers and a parallel list of records in one pass over the lattice nodes, then
 * answers hover and picking queries from those records. Marker n and record n are added together,
 * so one index serves both: processMouseOver reads the record and getSurfacePosition the marker's
 * vertex. Setters, marker changes and kernel plot updates only request a regeneration; the lattice
 * itself is read in fill, which generate calls. The markers' own label list decides which steps
 * are drawn.
 */
#include "PlotItemPath.h"

#include "SceneItemAccess.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"
#include "plotitems/attributes/BlockRestore.h"
#include "plotitems/attributes/IndexMarkers.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

using namespace morvel3d;

namespace {
const char* const blockName = "PlotItemPath";
// Mask for bit 31 of the node's state word, kept 64 bits wide and unsigned. A node with this bit
// set gets neither a label nor a marker.
constexpr uint64_t removedCoreBit = 0x80000000ULL;
} // namespace

PlotItemPath::PlotItemPath(QObject* parent) : PlotItem(parent, 0) {
    insertEntityPrivate(nullptr, &markers_);
    indexmarkers::setUp(markers_);
    // Hiding or recolouring a step changes the markers entity, not this item. Passing its signal
    // on makes fill run again with the new label states.
    connect(&markers_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    if (morvellattice::Kernel::me_)
        connect(morvellattice::Kernel::me_, &morvellattice::Kernel::updatePlot, this,
                [this](int) { regenerateRequired(true); });
}

PlotItemPath::~PlotItemPath() = default;

void PlotItemPath::setHasCluster(bool on) {
    // The early return keeps an unchanged value from emitting and from asking for a new pass, so
    // the control and the item can notify each other without going round in circles.
    if (on == hasCluster_) return;
    hasCluster_ = on;
    emit hasClusterChanged(on);
    regenerateRequired(true);
}

void PlotItemPath::copy(const Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemPath*>(other)) setHasCluster(o->hasCluster_);
}

void PlotItemPath::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    // Counts the records of the last generate, that is the markers drawn, so nodes that were
    // filtered out or hidden by their label are not in the number.
    legend->add(painter, QStringLiteral("%1 nodes").arg(qint64(records_.size())), 4, true);
}

AWList PlotItemPath::addControls(QWidget* parent) {
    AttributeWidget* w = AttributeWidget::addRow(QStringLiteral("Has cluster"), parent);
    w->setWhatsThis(QStringLiteral("Plot only nodes that have clusters associated with it"));
    w->addBoolTool(hasCluster_);
    w->addStretchTool(1);
    w->boolConnect(this, SLOT(setHasCluster(bool)), SIGNAL(hasClusterChanged(bool)));
    return AWList{w} + PlotItem::addControls(parent);
}

void PlotItemPath::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 1, QLatin1String(blockName));
    stream << hasCluster_;
}

void PlotItemPath::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 1, QLatin1String(blockName));
        // Starts from the present setting, so a version 0 block, which holds no flag, keeps it.
        // The setter runs only once the stream check and the end of the block have passed.
        bool on = hasCluster_;
        if (block.version() != 0) stream >> on;
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
        setHasCluster(on);
    });
}

void PlotItemPath::generate(RenderTarget* target) {
    // Emptied first, also without model description: nothing of a model
    // that was reset stays drawn.
    markers_.clear();
    records_.clear();
    PlotItem::generate(target);
    try {
        fill();
    } catch (...) {
        // With no records the range checks in processMouseOver and getSurfacePosition fail, so a
        // fill that broke off half way answers no queries.
        records_.clear();
        throw;
    }
}

void PlotItemPath::fill() {
    const morvellattice::ModelData* model = sceneitems::description();
    if (!model) return;
    const bool fieldUnits = model->useFieldUnits;
    morvellattice::IGlobal* global = sceneitems::readyModel();
    const morvellattice::ILattice* lattice = global ? global->getLattice() : nullptr;
    if (!lattice) return;
    AttList* list = markers_.getAttList();
    const int64_t n = lattice->nodeCount();
    for (int64_t i = 0; i < n; ++i) {
        // Asked again for each node: if the model stops being ready during the loop, the pass ends
        // with the markers and records gathered so far, still matching one to one.
        if (!global->isModelReady()) return;
        const morvellattice::INode* node = lattice->node(i);
        if (!node || (node->stateWord() & removedCoreBit)) continue;
        // Filtered before the label is made, so a step whose nodes are all dropped here gets no
        // label from this pass.
        if (hasCluster_ && !node->boreholeLink()) continue;
        const int32_t step = node->mark();
        // The label is created before its state is tested. A hidden step therefore stays in the
        // list, where the user can switch it on again.
        const int u = list->findOrCreateLabel(QStringLiteral("Path=%1").arg(step), true);
        if (!list->getBool(u)) continue;
        // The marker and its record must be added as a pair. Skipping one of them would shift the
        // later indices and make hovering report the wrong node.
        markers_.addMarker(node->position(fieldUnits), u, 1.0, 0.0);
        records_.push_back({uint32_t(i), step});
    }
}

QStringList PlotItemPath::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = getObjectNumber(target, point, 0, false);
    // A negative number means no marker of this item was hit. The upper bound covers a number that
    // outlasted the records it was made from.
    if (n < 0 || size_t(n) >= records_.size()) return lines;
    const PathNodeRecord& r = records_[size_t(n)];
    lines << QStringLiteral("Index = %1 - %2").arg(r.nodeIndex).arg(r.step);
    return lines;
}

bool PlotItemPath::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    if (out) *out = markers_.getVertex(int(n));
    return true;
}
