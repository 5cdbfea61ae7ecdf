/*
 * Gathers what a sub-lattice plot item reads from the kernel. open or openModel fills the public
 * fields, and zone and ends then check each index against the grid before using it. Two free
 * helpers serve the items' name lists and mouse picking.
 */
#include "plotitems/sublattice/SbItemModel.h"

#include "sublattice/IZoneSB.h"

#include "cassel/PlotItem.h"

#include "core/IGlobal.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "model/ModelData.h"
#include "zones/IGrid.h"

using morvellattice::Kernel;

const morvellattice::ModelData* SbItemModel::description() { return Kernel::me_ ? Kernel::me_->modelData() : nullptr; }

bool SbItemModel::fieldUnits() {
    const morvellattice::ModelData* d = description();
    return d && d->useFieldUnits;
}

bool SbItemModel::openModel() {
    model = description();
    if (!model) return false;
    units = model->useFieldUnits;
    // A description can only come from an existing kernel, so Kernel::me_ needs no check of its
    // own here or in open.
    global = const_cast<morvellattice::IGlobal*>(Kernel::me_->getGlobal());
    return ready();
}

bool SbItemModel::open() {
    if (!openModel()) return false;
    grid = Kernel::me_->getSubLatticeGrid();
    return grid != nullptr;
}

bool SbItemModel::ready() const { return global && global->isModelReady(); }

int32_t SbItemModel::zoneCount() const { return grid ? grid->zoneCount() : 0; }

const morvellattice::IZoneSB* SbItemModel::zone(int32_t i) const {
    if (!grid || i < 0 || i >= grid->zoneCount()) return nullptr;
    return dynamic_cast<const morvellattice::IZoneSB*>(grid->zone(i));
}

bool SbItemModel::ends(const morvellattice::IZoneSB& zone, const morvellattice::ISpring& spring,
                       const morvellattice::INode** a, const morvellattice::INode** b) const {
    const int64_t e1 = spring.end1(), e2 = spring.end2();
    // Without a grid the count is 0 and every index is refused. The check must come before the
    // casts below, which would turn -1 into 4294967295.
    const int64_t n = grid ? grid->nodeCount() : 0;
    if (e1 < 0 || e2 < 0 || e1 >= n || e2 >= n) return false;
    *a = zone.getNode(uint32_t(e1));
    *b = zone.getNode(uint32_t(e2));
    return *a && *b;
}

QString sbListItem(const QString& list, int i) {
    // Entries are not trimmed: entry 1 of "a, b" is " b", with its space.
    const QStringList parts = list.split(QLatin1Char(','));
    return i >= 0 && i < parts.size() ? parts[i] : QString();
}

int sbPickedRecord(const morvel3d::PlotItem& item, morvel3d::RenderTarget* target, const QPoint& point, size_t count) {
    const int n = item.getObjectNumber(target, point, 0, false);
    // The sign is tested first, because a negative number cast to size_t becomes huge.
    return n >= 0 && size_t(n) < count ? n : -1;
}
