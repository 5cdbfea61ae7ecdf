/*
 * Contours spring temperatures at the mapped midpoints of the springs. The generate method clears
 * the points, the records and the contour, then fill adds one point and one record per spring, so
 * both share the same numbering. Hover text and position lookup use that number. Changes to the
 * points, the contour or the map, and plot updates from the kernel, request a new generate.
 */
#include "PlotItemsTemperature.h"

#include "MaterialItemAccess.h"

#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"
#include "plotitems/attributes/BlockRestore.h"

#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

using namespace morvel3d;

namespace {
const char* const blockName = "PlotItemsTemperature";
}

PlotItemsTemperature::PlotItemsTemperature(QObject* parent) : PlotItem(parent, 0), points_(1, nullptr, nullptr) {
    insertEntityPrivate(nullptr, &points_);
    points_.getAttPoint()->setSize(5);
    insertEntityPrivate(nullptr, &map_);
    const auto regenerate = [this] { regenerateRequired(true); };
    connect(&points_, &Entity::renderRequired, this, regenerate);
    connect(&points_, &Entity::changed, this, regenerate);
    connect(points_.getAttContour(), &Entity::changed, this, regenerate);
    connect(&map_, &AttMap::mapChanged, this, regenerate);
    if (morvellattice::Kernel::me_)
        connect(morvellattice::Kernel::me_, &morvellattice::Kernel::updatePlot, this,
                [this](int) { regenerateRequired(true); });
}

PlotItemsTemperature::~PlotItemsTemperature() = default;

void PlotItemsTemperature::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    const morvellattice::ModelData* model = materialitems::description();
    // The unit comes from the model description, so without one the legend gets no temperature
    // line.
    if (!legend || !model) return;
    legend->add(
        painter,
        QStringLiteral("Temperature %1").arg(model->useFieldUnits ? QStringLiteral("(F)") : QStringLiteral("(C)")), 2,
        true);
}

void PlotItemsTemperature::save(QDataStream& stream) const {
    // The block is opened before the base item is saved, so the base data lies inside it. The
    // restore method must open its block first as well.
    SaveBlock block(stream, 0, QLatin1String(blockName));
    PlotItem::save(stream);
}

void PlotItemsTemperature::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        RestoreBlock block(stream, 0, QLatin1String(blockName));
        PlotItem::restore(stream);
        // Comes after the base restore because that data is the whole content of the block.
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
    });
}

void PlotItemsTemperature::generate(RenderTarget* target) {
    points_.clear();
    records_.clear();
    points_.getAttContour()->clear();
    PlotItem::generate(target);
    try {
        fill();
    } catch (...) {
        records_.clear();
        throw;
    }
}

void PlotItemsTemperature::fill() {
    materialitems::LatticeRead m;
    if (!m.open()) return;
    const int64_t n = m.lattice->springCount();
    for (int64_t i = 0; i < n; ++i) {
        // Stopping early leaves a shorter plot whose points and records still match.
        if (!m.ready()) return;
        const morvellattice::ISpring* spring = m.lattice->spring(i);
        // Skipped before either list is touched, so an empty slot shifts both alike.
        if (!spring) continue;
        const DVect3 p1 = m.lattice->nodePosition(spring->end1(), m.fieldUnits);
        const DVect3 p2 = m.lattice->nodePosition(spring->end2(), m.fieldUnits);
        const double t = spring->temperature(m.fieldUnits);
        // No cut plane is passed and the result is not tested; the record follows unconditionally.
        points_.addPoint(map_.transform((p1 + p2) * 0.5), t);
        records_.push_back({int32_t(i + 1), float(t)});
    }
}

QStringList PlotItemsTemperature::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = getObjectNumber(target, point, 0, false);
    if (n < 0 || size_t(n) >= records_.size()) return lines;
    // Scientific form with three decimals, so 85.25 reads as 8.525e+01.
    lines << QStringLiteral("Temperature %1").arg(double(records_[size_t(n)].temperature), 0, 'e', 3);
    return lines;
}

bool PlotItemsTemperature::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    // The record count is the bound for the vertex lookup, so after a failed fill this returns
    // false for any n.
    if (n >= records_.size()) return false;
    if (out) *out = points_.getVertex(int(n));
    return true;
}
