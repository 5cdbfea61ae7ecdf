#include "mechanics/IntactVoronoiSprings.h"

#include "assembly/Global.h"
#include "core/MaterialRecord.h"

namespace morvellattice {

void IntactVoronoiSprings::beginPass(Lattice& lattice, const Global& model, const SpringForceSettings& settings) {
    if (!beginShared(lattice, model, settings)) return;
    terms_.assign(size_t(materialCount_), Terms());
    for (int32_t i = 0; i < materialCount_; ++i) {
        if (generalMaterial_[size_t(i)] & 2) continue; // no model record: the general path reports it
        const MaterialRecord& m = model.material(i);
        Terms& t = terms_[size_t(i)];
        t.bulkModulus = m.bulkModulus();
        t.tensileStrength = m.tensileStrength;
        t.fractureToughness = m.fractureToughness;
    }
    halfStiffnessScale_ = 0.5 * model.springModel().springProperty1;
    strengthScale_ = model.springModel().springProperty2;
    toughnessDivisor_ = 2.0 * model.springModel().springProperty3;
    resolution_ = model.geometry().resolution;
}

} // namespace morvellattice
