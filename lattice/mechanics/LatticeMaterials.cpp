// Per-material lattice records and the nearest-node query.

#include "assembly/Global.h"
#include "assembly/LatticeRunSettings.h"
#include "assembly/ModelBuildStages.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "core/NodeArray.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {
namespace mechanics {

// Unit-spring values of a node of size factor 1 at spacing d:
//   kn = stiffness scale K d, t = tensile scale T d^2, m = rho d^3,
//   k = permeability scale k d^2, g = KIc d sqrt(d) tensile scale / toughness scale,
//   conductance = conductance scale lambda d^2, heat capacity = m c.
void buildMaterialTable(LatticeRunSettings& run, const Global& global) {
    const double d = global.geometry().resolution;
    const double d2 = d * d;
    const double permeabilityScale = global.constants().latticeConstantF * d2;
    std::vector<LatticeMaterial> table(size_t(global.materialCount()));
    for (size_t i = 0; i < table.size(); ++i) {
        const MaterialRecord& r = global.material(int(i));
        LatticeMaterial& m = table[i];
        const double K = r.bulkModulus();
        const double G = r.shearModulus();
        const double denominator = 2.0 * (3.0 * K + G);
        m.poissonRatio = denominator != 0.0 ? (3.0 * K - 2.0 * G) / denominator : 0.0;
        m.normalStiffness = global.springModel().springProperty1 * K * d;
        m.tensileStrength = global.springModel().springProperty2 * r.tensileStrength * d2;
        m.mass = r.density * d2 * d;
        m.permeability = r.permeability * permeabilityScale;
        m.anisotropic = r.anisotropic;
        m.permeabilityTensor = r.permeabilityTensor.mul(permeabilityScale);
        m.conductivityTerm = global.constants().latticeConstantH * r.thermalConductivity * d2;
        m.heatCapacityTerm = m.mass * r.specificHeat;
        m.thermalTerm = r.thermalExpansion;
        m.toughness = r.fractureToughness * d * std::sqrt(d) * global.springModel().springProperty2 /
                      global.springModel().springProperty3;
    }
    run.materials = std::move(table);
    run.materialCount = int32_t(run.materials.size());
    fillFacetTerms(run, global);
}

// Rows past the model's materials are left as they are: the loops send
// their springs the general way, which reports the unknown material.
void fillFacetTerms(LatticeRunSettings& run, const Global& global) {
    std::vector<LatticeMaterial>& table = run.materials;
    const size_t count = std::min(table.size(), size_t(std::max(global.materialCount(), 0)));
    for (size_t i = 0; i < count; ++i) {
        const MaterialRecord& r = global.material(int(i));
        LatticeMaterial& m = table[i];
        m.bulkModulus = r.bulkModulus();
        m.rockTensileStrength = r.tensileStrength;
        m.fractureToughness = r.fractureToughness;
    }
    FacetScales& f = run.facetScales;
    f.halfStiffness = 0.5 * global.springModel().springProperty1;
    f.strength = global.springModel().springProperty2;
    f.toughnessDivisor = 2.0 * global.springModel().springProperty3;
    f.resolution = global.geometry().resolution;
}

// Under a split run (the node container's domain initialised) only the
// nodes this process owns (they come first) qualify. Ties keep the lowest index; nothing at 1e20 m or beyond.
int64_t findClosestNode(const ILattice& lattice, const DVect3& position, const History&) {
    const NodeArray& nodes = lattice.nodeArray();
    int64_t count = int64_t(nodes.size());
    const morvelxd::IMPIDomain* domain = nodes.domain();
    if (domain && domain->isInitialized()) count = std::min(count, domain->ownNodeCount());
    double best = 1e20;
    int64_t index = -1;
    for (int64_t i = 0; i < count; ++i) {
        const Node* n = nodes[size_t(i)];
        if (!n) continue;
        const double distance = (n->pos() - position).mag();
        if (distance < best) {
            best = distance;
            index = i;
        }
    }
    return index;
}

} // namespace mechanics
} // namespace morvellattice
