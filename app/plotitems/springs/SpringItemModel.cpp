/*
 * Opens the kernel's model for one pass of reading and looks up a single spring again from a
 * stored index and id. Each lookup opens its own short-lived instance, so it tests the kernel, the
 * readiness and the lattice afresh and keeps no pointer between calls.
 */
#include "plotitems/springs/SpringItemModel.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

using morvellattice::Kernel;

const morvellattice::ModelData* SpringItemModel::description() {
    return Kernel::me_ ? Kernel::me_->modelData() : nullptr;
}

bool SpringItemModel::fieldUnits() {
    const morvellattice::ModelData* d = description();
    return d && d->useFieldUnits;
}

bool SpringItemModel::open(bool needDescription) {
    model = description();
    units = model && model->useFieldUnits;
    // Cleared before the first return, so lattice is null after every failed open(), even on an
    // instance that was opened before.
    global = nullptr;
    lattice = nullptr;
    if (!Kernel::me_ || (needDescription && !model)) return false;
    global = const_cast<morvellattice::IGlobal*>(Kernel::me_->getGlobal());
    if (!ready()) return false;
    lattice = global->getLattice();
    return lattice != nullptr;
}

bool SpringItemModel::ready() const { return global && global->isModelReady(); }

const morvellattice::ISpring* SpringItemModel::findSpring(int64_t index, int64_t id) {
    SpringItemModel m;
    // The range is tested before spring() is called: with 10 springs, -1 and 10 both give null.
    if (!m.open(false) || index < 0 || index >= m.lattice->springCount()) return nullptr;
    const morvellattice::ISpring* spring = m.lattice->spring(index);
    return spring && spring->id() == id ? spring : nullptr;
}
