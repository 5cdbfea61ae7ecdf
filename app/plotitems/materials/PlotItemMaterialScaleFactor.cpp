/*
 * Draws a labelled point for each lattice node that passes the label filter and the cut, grouped
 * by the node's size factor. The generate method empties points and records, runs the base step
 * and calls fill, which adds a point and then its record, so record n describes point n. The hover
 * text and the position lookup index the records and points by the same number and rest on that
 * pairing. A change to the points or a plot update from the kernel requests a new generate.
 */
#include "PlotItemMaterialScaleFactor.h"

#include "MaterialItemAccess.h"

#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"
#include "plotitems/attributes/BlockRestore.h"

#include "core/ILattice.h"
#include "core/INode.h"
#include "core/Kernel.h"

using namespace morvel3d;

namespace {
const char* const blockName = "PlotItemMaterialScaleFactor";
}

PlotItemMaterialScaleFactor::PlotItemMaterialScaleFactor(QObject* parent)
    : PlotItem(parent, 0), points_(3, nullptr, nullptr) {
    insertEntityPrivate(nullptr, &points_);
    AttList* list = points_.getAttList();
    list->setSwitch(0, true);
    list->setSwitch(1, false);
    list->setSwitch(2, true);
    points_.getAttPoint()->setSize(3);
    list->setIndexMode(true);
    connect(&points_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    if (morvellattice::Kernel::me_)
        connect(morvellattice::Kernel::me_, &morvellattice::Kernel::updatePlot, this,
                [this](int) { regenerateRequired(true); });
}

PlotItemMaterialScaleFactor::~PlotItemMaterialScaleFactor() = default;

void PlotItemMaterialScaleFactor::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    legend->add(painter, QStringLiteral("Number of nodes: %L1").arg(qint64(records_.size())), 2, true);
}

void PlotItemMaterialScaleFactor::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 0, QLatin1String(blockName));
}

void PlotItemMaterialScaleFactor::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 0, QLatin1String(blockName));
        block.end();
    });
}

void PlotItemMaterialScaleFactor::generate(RenderTarget* target) {
    points_.clear();
    records_.clear();
    PlotItem::generate(target);
    try {
        fill();
    } catch (...) {
        // With no records left, hover and position lookups find nothing, whatever points were
        // added before the exception.
        records_.clear();
        throw;
    }
}

void PlotItemMaterialScaleFactor::fill() {
    materialitems::LatticeRead m;
    if (!m.open()) return;
    const CutPlaneInformation& cut = getCutPlaneInformation();
    AttList* list = points_.getAttList();
    const int64_t n = m.lattice->nodeCount();
    for (int64_t i = 0; i < n; ++i) {
        // Asked again before each node; stopping here keeps the pairs made so far, which still
        // match.
        if (!m.ready()) return;
        const morvellattice::INode* node = m.lattice->node(i);
        if (!node) continue;
        const double f = node->sizeFactor();
        // The text is the key, so factors that print alike share one label. It is created before
        // the filter test, so a label that is switched off stays in the list.
        const int u = list->findOrCreateLabel(QStringLiteral("%1").arg(f, 0, 'g', -1), true);
        if (!list->getBool(u)) continue;
        // a point the cut plane removes has no record
        if (!points_.addPoint(cut, node->position(m.fieldUnits), u)) continue;
        // The index is the zero-based lattice position, which differs from the point number once a
        // node is skipped.
        records_.push_back({int32_t(i), float(f)});
    }
}

QStringList PlotItemMaterialScaleFactor::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = getObjectNumber(target, point, 0, false);
    if (n < 0 || size_t(n) >= records_.size()) return lines;
    const ScaleFactorRecord& r = records_[size_t(n)];
    lines << QStringLiteral("Index = %1 - Scale Factor=%2").arg(r.nodeIndex).arg(double(r.factor), 0, 'g', -1);
    return lines;
}

// A null out only asks whether point n exists.
bool PlotItemMaterialScaleFactor::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    if (out) *out = points_.getVertex(int(n));
    return true;
}
