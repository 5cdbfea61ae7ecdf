#include "mechanics/OwnSpringLoop.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/MaterialRecord.h"
#include "mechanics/SpringForceWorkers.h"
#include "mechanics/SpringVariability.h"

#include "gorsk/Exception.h"

namespace morvellattice {

bool OwnSpringLoop::beginShared(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                                const OwnSpringLoop* like) {
    if (like) {
        *this = *like;
        return enabled_;
    }
    enabled_ = SpringForceWorkers::runsOwnLoops(lattice, settings);
    if (!enabled_) return false;
    model_ = &model;
    lattice.stores().springs.bind();
    bindSprings(lattice.stores().springs.store());
    lattice.nodeArray().bind();
    const NodeStore& store = lattice.nodeArray().store();
    state_ = store.state.data();
    motion_ = store.motion.data();
    position_ = store.position.data();
    // The lattice's rows follow the model's materials; an index past them
    // is the general path's to report.
    materials_ = lattice.runSettings().materials.data();
    facetScales_ = lattice.runSettings().facetScales;
    materialCount_ = int32_t(lattice.runSettings().materials.size());
    generalMaterial_.assign(size_t(materialCount_), 0);
    for (int32_t i = 0; i < materialCount_; ++i) {
        try {
            if (model.material(i).anisotropic) generalMaterial_[size_t(i)] = 1;
        } catch (const Exception&) {
            generalMaterial_[size_t(i)] = 2; // the general path reports it
        }
    }
    plainMaterials_ = true;
    for (uint8_t g : generalMaterial_)
        plainMaterials_ = plainMaterials_ && g == 0;
    const ContactLawSettings& cs = settings.flatJoint.contact;
    dt_ = settings.unitStep ? 1.0 : cs.timeStep;
    shearScale_ = cs.reduceMatrixStiffness ? cs.matrixStiffnessFactor : 1.0;
    looseNodeCriterion_ = cs.looseNodeCriterion;
    holdBelowLimits_ = !cs.calibrationMode && cs.elasticMode && cs.preventMicrocracking;
    mayFail_ = !cs.elasticMode;
    subLatticeActive_ = cs.subLatticeActive;
    spin_ = lattice.runSettings().spin;
    return true;
}

void OwnSpringLoop::drawFactors(SpringML& s, int32_t i1, int32_t i2) const {
    SpringVariability::drawFactors(s, model_->material(i1), model_->material(i2));
}

} // namespace morvellattice
