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

PlotItemsClusterSprings::PlotItemsClusterSprings(QObject* parent) : PlotItem(parent, 0) {
    if (morvellattice::Kernel* k = morvellattice::Kernel::me_)
        connect(k, &morvellattice::Kernel::updatePlot, this, [this] { regenerateRequired(true); });
}

PlotItemsClusterSprings::~PlotItemsClusterSprings() = default;

void PlotItemsClusterSprings::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 0, QLatin1String(blockName));
}

void PlotItemsClusterSprings::restore(QDataStream& stream) {
    FluidItemGuard::restore(*this, stream, [this](QDataStream& s) { restoreFields(s); });
}

void PlotItemsClusterSprings::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 0, QLatin1String(blockName));
    block.end();
}

QString PlotItemsClusterSprings::getTypeName() const { return QStringLiteral("Spring Clusters"); }
QString PlotItemsClusterSprings::getTypeNameString() const { return getTypeName(); }
morvel3d::PlotItem* PlotItemsClusterSprings::getClone(QObject* parent) const {
    return new PlotItemsClusterSprings(parent);
}
QString PlotItemsClusterSprings::getKeyword() const { return QStringLiteral("springcluster"); }
QList<morvel3d::PlotItem::Entry> PlotItemsClusterSprings::getTreeNames() const {
    return FluidItemText::treeEntry(QStringLiteral("Cluster/Springs"));
}

void PlotItemsClusterSprings::generate(morvel3d::RenderTarget* target) {
    records_.clear();
    PlotItem::generate(target);
    guard_.generate(
        getTypeName(), [this] { walk(); }, [this] { records_.clear(); });
}

void PlotItemsClusterSprings::walk() {
    FluidItemModel m;
    if (!m.open()) return;
    const morvellattice::ILattice* lattice = m.lattice();
    if (!lattice) return;
    for (const morvellattice::ICluster* cluster : lattice->clusters()) {
        if (!m.ready()) return;
        if (!cluster) continue;
        addSpringLines(*lattice, cluster->springsIn(), m.units);
        addSpringLines(*lattice, cluster->springsIntersect(), m.units);
    }
}

void PlotItemsClusterSprings::addSpringLines(const morvellattice::ILattice& lattice,
                                             const QVector<morvellattice::ISpring*>& springs, bool fieldUnits) {
    for (const morvellattice::ISpring* spring : springs) {
        if (!spring) continue;
        const DVect3 p1 = lattice.nodePosition(spring->end1(), fieldUnits);
        const DVect3 p2 = lattice.nodePosition(spring->end2(), fieldUnits);
        records_.push_back({records_.size() + 1, {p1.x(), p1.y(), p1.z(), p2.x(), p2.y(), p2.z()}});
    }
}

QStringList PlotItemsClusterSprings::pickLines(qint64 number) const {
    if (number < 0 || uint64_t(number) >= records_.size()) return {};
    const SpringEndsRecord& r = records_[size_t(number)];
    if (r.number == 0) return {};
    return {FluidItemText::ends(r.ends)};
}
