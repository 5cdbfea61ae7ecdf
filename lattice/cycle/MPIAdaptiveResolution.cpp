#include "cycle/MPIAdaptiveResolution.h"

#include "assembly/Global.h"
#include "cycle/LatticeInterface.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"

#include "morvel/IKernelOutput.h"

#include <exception>

namespace morvellattice {

namespace {

const MPIAdaptiveResolution* holding = nullptr;

// The model the facade holds now: the rebuild replaces it.
Global* heldModel() {
    const LatticeInterface* facade = LatticeInterface::me_;
    return facade ? facade->heldModel() : nullptr;
}

morvelxd::MPIDomainSimple* initializedBoxes() {
    LatticeInterface* facade = LatticeInterface::me_;
    auto* domain = facade ? dynamic_cast<morvelxd::MPIDomainSimple*>(facade->MPIDomain()) : nullptr;
    return domain && domain->isInitialized() ? domain : nullptr;
}

} // namespace

bool MPIAdaptiveResolution::holdsSubLattice() { return holding != nullptr; }

MPIAdaptiveResolution::MPIAdaptiveResolution(bool active) : active_(active) {
    if (!active_) return;
    Global* model = heldModel();
    if (!model) return;
    model->setModelReady(false);
    // A second scope leaves the first one's sub-lattice where it is.
    if (holding || !model->subLattice()) return;
    setAside_ = model->releaseSubLattice();
    holding = this;
    modelSerial_ = model->serial();
    mainLattice_ = model->L();
    if (!setAside_->active_) return;
    if (mainLattice_) SBLattice::collectLatticeJointKeys(mainLattice_->jointProps(), oldKeys_);
    if (const morvelxd::MPIDomainSimple* domain = initializedBoxes()) {
        domain->subLatticeIdTables(nodeIds_, springIds_, nodeIndices_, springLocations_);
        realNodes_ = domain->realNodeSBCount();
        realSprings_ = domain->realSpringSBCount();
        ownNodes_ = domain->ownNodeSBCount();
        localNodes_ = domain->localNodeSBCount();
        localSprings_ = domain->localSpringSBCount();
        haveIdTables_ = true;
    }
}

MPIAdaptiveResolution::~MPIAdaptiveResolution() {
    if (holding == this) {
        holding = nullptr;
        putBack();
    }
    if (Global* model = heldModel()) model->setModelReady(true);
}

void MPIAdaptiveResolution::putBack() {
    SBLattice* sub = setAside_;
    setAside_ = nullptr;
    Global* model = heldModel();
    if (!model) {
        // The rebuild failed and left no model: nothing to put it into.
        delete sub;
        return;
    }
    // Replaces whatever the model holds meanwhile.
    model->adoptSubLattice(sub);
    if (!sub->active_) return;
    Lattice* main = model->L();
    const bool rebuilt = model->serial() != modelSerial_ || main != mainLattice_;
    try {
        if (rebuilt && main) sub->rebindToLattice(*main, oldKeys_);
        if (haveIdTables_)
            if (morvelxd::MPIDomainSimple* domain = initializedBoxes()) {
                domain->setSubLatticeIdTables(nodeIds_, springIds_, nodeIndices_, springLocations_);
                domain->setRealNodeSBCount(realNodes_);
                domain->setRealSpringSBCount(realSprings_);
                domain->setOwnNodeSBCount(ownNodes_);
                domain->setLocalNodeSBCount(localNodes_);
                domain->setLocalSpringSBCount(localSprings_);
                domain->setSubLatticeNodes(&sub->grid().nodes());
            }
        // The rebuilt main lattice has its own step; the finer of the two
        // holds again (collective in a split run, where the processes do
        // not all pass here together: the next activation sets it there).
        if (rebuilt && !initializedBoxes()) model->computeSubLatticeTimestep(model->geometry().useVoronoi);
    } catch (const std::exception& e) {
        // A destructor throws nothing: without its ties the sub-lattice
        // would follow freed nodes, so it goes, and the model says so.
        model->adoptSubLattice(static_cast<SBLattice*>(nullptr));
        if (morvel::IKernelOutput* output = model->output())
            output->warning(QStringLiteral("The sub-lattice could not be tied to the rebuilt lattice and was "
                                           "removed: %1")
                                .arg(QString::fromUtf8(e.what())));
    }
}

} // namespace morvellattice
