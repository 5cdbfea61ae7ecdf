#include "mechanics/IntactVoronoiSprings.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/MaterialRecord.h"
#include "mechanics/SpringForceWorkers.h"
#include "mechanics/SpringVariability.h"

#include "gorsk/Exception.h"

namespace morvellattice {

void IntactVoronoiSprings::beginPass(Lattice& lattice, const Global& model, const SpringForceSettings& settings) {
    enabled_ = SpringForceWorkers::runsOwnLoops(lattice, settings);
    if (!enabled_) return;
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
    materialCount_ = int32_t(lattice.runSettings().materials.size());
    terms_.assign(size_t(materialCount_), Terms());
    for (int32_t i = 0; i < materialCount_; ++i) {
        Terms& t = terms_[size_t(i)];
        try {
            const MaterialRecord& m = model.material(i);
            t.bulkModulus = m.bulkModulus();
            t.tensileStrength = m.tensileStrength;
            t.fractureToughness = m.fractureToughness;
            if (m.anisotropic) t.general = 1;
        } catch (const Exception&) {
            t.general = 2; // the general path reports it
        }
    }
    const ContactLawSettings& cs = settings.flatJoint.contact;
    dt_ = settings.unitStep ? 1.0 : cs.timeStep;
    halfStiffnessScale_ = 0.5 * model.springModel().springProperty1;
    strengthScale_ = model.springModel().springProperty2;
    toughnessDivisor_ = 2.0 * model.springModel().springProperty3;
    resolution_ = model.geometry().resolution;
    shearScale_ = cs.reduceMatrixStiffness ? cs.matrixStiffnessFactor : 1.0;
    looseNodeCriterion_ = cs.looseNodeCriterion;
    holdBelowLimits_ = !cs.calibrationMode && cs.elasticMode && cs.preventMicrocracking;
    mayFail_ = !cs.elasticMode;
    subLatticeActive_ = cs.subLatticeActive;
    spin_ = lattice.runSettings().spin;
}

void IntactVoronoiSprings::drawFactors(SpringML& s, int32_t i1, int32_t i2) const {
    SpringVariability::drawFactors(s, model_->material(i1), model_->material(i2));
}

} // namespace morvellattice
