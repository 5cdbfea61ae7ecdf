#include "SceneItemAccess.h"

#include "cassel/Entity.h"

#include "core/IGlobal.h"
#include "core/Kernel.h"

#include "gorsk/Exception.h"

#include <QByteArray>

namespace sceneitems {

using morvellattice::Kernel;

const morvellattice::ModelData* description() { return Kernel::me_ ? Kernel::me_->modelData() : nullptr; }

morvellattice::IGlobal* readyModel() {
    // The kernel hands the model out as const; the read interfaces declare
    // their part accessors non-const. The items only read.
    auto* global = Kernel::me_ ? const_cast<morvellattice::IGlobal*>(Kernel::me_->getGlobal()) : nullptr;
    return global && global->isModelReady() ? global : nullptr;
}

} // namespace sceneitems
