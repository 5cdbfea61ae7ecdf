/*
 * Resolves the kernel's model for one generate and answers from the pointers open() stored.
 */
#include "plotitems/fluid/FluidItemModel.h"

#include "core/IGlobal.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

using morvellattice::Kernel;

const morvellattice::ModelData* FluidItemModel::description() {
    return Kernel::me_ ? Kernel::me_->modelData() : nullptr;
}

bool FluidItemModel::fieldUnits() {
    const morvellattice::ModelData* d = description();
    return d && d->useFieldUnits;
}

bool FluidItemModel::open() {
    model = description();
    // Cleared before the early return, so after a failed open() on a reused object ready() is
    // false and the part accessors give null.
    global = nullptr;
    if (!model) return false;
    units = model->useFieldUnits;
    // Kernel::me_ needs no check here, since a non-null description implies a kernel.
    global = const_cast<morvellattice::IGlobal*>(Kernel::me_->getGlobal());
    return ready();
}

bool FluidItemModel::ready() const { return global && global->isModelReady(); }

morvellattice::IFJointContainer* FluidItemModel::fluidJoints() const {
    return global ? global->getFluidJoints() : nullptr;
}

morvellattice::ILattice* FluidItemModel::lattice() const { return global ? global->getLattice() : nullptr; }
