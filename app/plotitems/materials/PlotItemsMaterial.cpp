/*
 * Places a marker at each lattice node that passes three switches and the label filter, and labels
 * it by material or state. The switches are applied first in fill, on the node's state word, and
 * the label list second. The generate method clears markers and records before fill adds them in
 * pairs, so the marker number is also the record number for hover text and position lookup.
 * Changes to a switch or to the markers, and plot updates from the kernel, request a new generate.
 */
#include "PlotItemsMaterial.h"

#include "MaterialItemAccess.h"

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
const char* const blockName = "PlotItemsMaterial";
}

PlotItemsMaterial::PlotItemsMaterial(QObject* parent) : PlotItem(parent, 0) {
    insertEntityPrivate(nullptr, &markers_);
    indexmarkers::setUp(markers_);
    connect(&markers_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    if (morvellattice::Kernel::me_)
        connect(morvellattice::Kernel::me_, &morvellattice::Kernel::updatePlot, this,
                [this](int) { regenerateRequired(true); });
}

PlotItemsMaterial::~PlotItemsMaterial() = default;

void PlotItemsMaterial::setPlotSeam(bool on) {
    if (on == plotSeam_) return;
    plotSeam_ = on;
    regenerateRequired(true);
}

void PlotItemsMaterial::setPlotMaterial(bool on) {
    if (on == plotMaterial_) return;
    plotMaterial_ = on;
    regenerateRequired(true);
}

void PlotItemsMaterial::setPlotExcavation(bool on) {
    if (on == plotExcavation_) return;
    plotExcavation_ = on;
    regenerateRequired(true);
}

void PlotItemsMaterial::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    // Counts the markers drawn, not the nodes of the lattice; %L1 adds the locale's digit
    // grouping, such as 12,345.
    legend->add(painter, QStringLiteral("Number of nodes: %L1").arg(qint64(records_.size())), 2, true);
}

AWList PlotItemsMaterial::addControls(QWidget* parent) {
    AWList list;
    // The order here is seam, material, excavation, as in the filter in fill; the save block uses
    // another order.
    materialitems::appendNodeFilterRows(list, parent, this, {plotSeam_, plotMaterial_, plotExcavation_});
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemsMaterial::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 1, QLatin1String(blockName));
    // The stream holds seam, excavation, material. All three are bools, so a swap here or in
    // restore would go unnoticed and exchange the switches.
    stream << false << qint32(0) << plotSeam_ << plotExcavation_ << plotMaterial_;
}

void PlotItemsMaterial::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 1, QLatin1String(blockName));
        bool unused = false;
        qint32 unusedNumber = 0;
        // Starting from the current values lets a version 0 block, which ends after the seam
        // switch, leave the other two as they are.
        bool seam = plotSeam_, excavation = plotExcavation_, material = plotMaterial_;
        stream >> unused >> unusedNumber >> seam;
        if (block.version() >= 1) stream >> excavation >> material;
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
        plotSeam_ = seam;
        plotExcavation_ = excavation;
        plotMaterial_ = material;
    });
}

void PlotItemsMaterial::generate(RenderTarget* target) {
    // Emptied first, also when there is no model description: nothing of a
    // model that was reset stays drawn.
    markers_.clear();
    records_.clear();
    PlotItem::generate(target);
    try {
        fill();
    } catch (...) {
        // Hover and position lookups test against the record count, so emptying it turns them off
        // after a failed fill.
        records_.clear();
        throw;
    }
}

void PlotItemsMaterial::fill() {
    materialitems::LatticeRead m;
    if (!m.open()) return;
    const int64_t n = m.lattice->nodeCount();
    const materialitems::NodeFilter filter{plotSeam_, plotMaterial_, plotExcavation_};
    AttList* list = markers_.getAttList();
    for (int64_t i = 0; i < n; ++i) {
        if (!m.ready()) return;
        const morvellattice::INode* node = m.lattice->node(i);
        if (!node) continue;
        const uint64_t state = node->stateWord();
        // A node hidden by the switches never reaches the label step, so it creates no legend
        // entry.
        if (!filter.shows(state)) continue;
        const QString name = materialitems::materialName(*m.global, node->material());
        QString label;
        // The excavation test comes first, so an excavated node loses its material label even when
        // the material is in the table.
        if (state & materialitems::excavationMask)
            label = QStringLiteral("Excavation");
        else if (m.model->materials.count(name.toStdString()))
            label = name;
        else
            label = QStringLiteral("invalid Property");
        const int u = list->findOrCreateLabel(label, true);
        // The label already exists at this point, so one that is switched off stays listed and can
        // be switched on again.
        if (!list->getBool(u)) continue;
        markers_.addMarker(node->position(m.fieldUnits), u, 1.0, 0.0);
        // Stores the material name rather than the label, so hovering over an excavated node still
        // tells which rock it was assigned.
        records_.push_back({int32_t(i), name});
    }
}

QStringList PlotItemsMaterial::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = getObjectNumber(target, point, 0, false);
    if (n < 0 || size_t(n) >= records_.size()) return lines;
    const MaterialNodeRecord& r = records_[size_t(n)];
    lines << QStringLiteral("Index = %1 - %2").arg(r.nodeIndex).arg(r.material);
    return lines;
}

bool PlotItemsMaterial::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    if (out) *out = markers_.getVertex(int(n));
    return true;
}
