/*
 * Fills the tables of array pointers, material flags and contact settings that a spring loop works
 * from, or switches the loop off when the settings rule it out. The tables are either copied from
 * a loop already prepared or built in a local and stored together at the end. drawFactors depends
 * on the model pointer kept there.
 */
#include "mechanics/OwnSpringLoop.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/MaterialRecord.h"
#include "mechanics/SpringForceWorkers.h"
#include "mechanics/SpringVariability.h"

#include "gorsk/Exception.h"
#include "worrin/SharedStore.h"

namespace morvellattice {

bool OwnSpringLoop::beginShared(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                                const OwnSpringLoop* like) {
    // The workers of the last pass read these lines: only what changed is stored.
    if (like) {
        // With like given, the other arguments are ignored, so like has to be prepared first.
        morvel::storeChanged<OwnSpringLoopTables>(*this, *like);
        morvel::storeChanged(generalMaterial_, like->generalMaterial_);
        return enabled_;
    }
    if (!SpringForceWorkers::runsOwnLoops(lattice.runSettings(), settings)) {
        // Only the flag changes here; the other tables keep their earlier contents and must not be
        // relied on while it is false.
        morvel::storeChanged(enabled_, false);
        return false;
    }
    OwnSpringLoopTables t;
    t.enabled_ = true;
    t.model_ = &model;
    lattice.springs().bind();
    SpringStore& springs = lattice.springs().store();
    t.link_ = springs.link.data();
    t.load_ = springs.load.data();
    t.pressure_ = springs.pressure.data();
    lattice.nodeArray().bind();
    const NodeStore& store = lattice.nodeArray().store();
    t.state_ = store.state.data();
    t.motion_ = store.motion.data();
    t.position_ = store.position.data();
    // The lattice's rows follow the model's materials; an index past them
    // is the general path's to report.
    t.materials_ = lattice.runSettings().materials.data();
    t.facetScales_ = lattice.runSettings().facetScales;
    t.materialCount_ = int32_t(lattice.runSettings().materials.size());
    // Reassigned only when the count changes, so that the old flags remain for storeChanged to
    // compare with.
    if (generalMaterial_.size() != size_t(t.materialCount_)) generalMaterial_.assign(size_t(t.materialCount_), 0);
    t.plainMaterials_ = true;
    for (int32_t i = 0; i < t.materialCount_; ++i) {
        // 0 is plain, 1 anisotropic, 2 unreadable; flags 0, 1, 0 leave plainMaterials_ false, yet
        // every material still gets its flag.
        uint8_t g = 0;
        try {
            if (model.material(i).anisotropic) g = 1;
        } catch (const Exception&) {
            g = 2; // the general path reports it
        }
        morvel::storeChanged(generalMaterial_[size_t(i)], g);
        t.plainMaterials_ = t.plainMaterials_ && g == 0;
    }
    const ContactLawSettings& cs = settings.flatJoint.contact;
    t.dt_ = settings.unitStep ? 1.0 : cs.timeStep;
    t.shearScale_ = cs.reduceMatrixStiffness ? cs.matrixStiffnessFactor : 1.0;
    t.looseNodeCriterion_ = cs.looseNodeCriterion;
    // Requires elasticMode, while mayFail_ requires its absence, so the two are never both true.
    t.holdBelowLimits_ = !cs.calibrationMode && cs.elasticMode && cs.preventMicrocracking;
    t.mayFail_ = !cs.elasticMode;
    t.subLatticeActive_ = cs.subLatticeActive;
    t.spin_ = lattice.runSettings().spin;
    morvel::storeChanged<OwnSpringLoopTables>(*this, t);
    return true;
}

void OwnSpringLoop::drawFactors(SpringML& s, int32_t i1, int32_t i2) const {
    SpringVariability::drawFactors(s, model_->material(i1), model_->material(i2));
}

} // namespace morvellattice
