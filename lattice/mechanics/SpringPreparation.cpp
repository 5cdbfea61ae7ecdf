// Filling a spring's work record before its contact law runs.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/ISpringModel.h"
#include "core/JointProp.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/SpringML.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/SpringVariability.h"
#include "mechanics/SpringWorkRecord.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace morvellattice {

namespace {

constexpr uint64_t inRemovedCore = Node::bit(Node::InRemovedCore);

// x -> x (((1 - I) r - 2 I) D^2 + (1 - (r + 2) I)(1 - D^2)) / (1 - 3 I)
inline double anisotropyScale(double r, double d2, double I) {
    return (((1.0 - I) * r - 2.0 * I) * d2 + (1.0 - (r + 2.0) * I) * (1.0 - d2)) / (1.0 - 3.0 * I);
}

} // namespace

bool ForcePass::prepareSpring(NodeArray& nodes, const LatticeRunSettings& run, SpringWorkRecord& r,
                              const Global& model) {
    SpringML& spring = *r.spring;
    const uint32_t flags = spring.flagWord();
    if (flags & (Spring::SKIP_MECH | Spring::INACTIVE)) return false;
    // The kind mask says which side-record pointers are set.
    const uint8_t kind = spring.kindMask();
    assert(((kind & SpringStore::Model) != 0) == (spring.getSpringModel() != nullptr));
    assert(((kind & SpringStore::Joint) != 0) == (spring.getJointProp() != nullptr));
    assert(((kind & SpringStore::FlatJoint) != 0) == (spring.getFlatJoint() != nullptr));
    // The end nodes' records in the node store, index for index (bound by
    // the force pass before its workers start; a serial caller binds here).
    nodes.bind();
    const NodeStore& store = nodes.store();
    const size_t e1 = size_t(spring.end1()), e2 = size_t(spring.end2());
    const NodeStore::State& st1 = store.state[e1];
    const NodeStore::State& st2 = store.state[e2];
    const bool core1 = (st1.word & inRemovedCore) != 0;
    const bool core2 = (st2.word & inRemovedCore) != 0;
    if (!(flags & Spring::CORE_EDGE) && (core1 || core2)) return false;
    if (!(flags & Spring::SUB_LATTICE) &&
        ((!core1 && st1.connectionCount <= 2) || (!core2 && st2.connectionCount <= 2)))
        spring.lowConnectivityFlag() = 1;

    const int32_t i1 = st1.material, i2 = st2.material;
    // An index outside the model's materials is reported here; the lattice's
    // rows follow the model's (set by the build, checked on restore).
    const MaterialRecord& m1 = model.material(i1);
    const MaterialRecord& m2 = model.material(i2);
    assert(size_t(i1) < run.materials.size() && size_t(i2) < run.materials.size());
    const LatticeMaterial& t1 = run.materials[size_t(i1)];
    const LatticeMaterial& t2 = run.materials[size_t(i2)];

    r.expansionCoefficient = 0.5 * (t1.thermalTerm + t2.thermalTerm);
    const double tensileSum = m1.tensileStrength + m2.tensileStrength;
    r.strengthRatio = tensileSum != 0.0 ? (m1.ucs + m2.ucs) / tensileSum : 0.0;

    // Fields that only some springs get are cleared, not left from the last spring.
    r.endNode1 = r.endNode2 = nullptr;
    r.latticeNormalStiffness = 0.0;
    r.halfBranch = r.branch1 = r.branch2 = DVect3();
    if (ISpringModel* plugin = (kind & SpringStore::Model) ? spring.getSpringModel() : nullptr) {
        r.endNode1 = nodes[e1];
        r.endNode2 = nodes[e2];
        plugin->prepareSpring(r, run.spin, model, run.materials);
    }
    SpringVariability::drawFactors(spring, m1, m2);

    // Geometry: s the mean size factor, L = |p1 - p2|, v1 - v2.
    const NodeStore::Motion& k1 = store.motion[e1];
    const NodeStore::Motion& k2 = store.motion[e2];
    const DVect3& p1 = store.position[e1];
    const DVect3& p2 = store.position[e2];
    const double s = 0.5 * (st1.sizeFactor + st2.sizeFactor);
    r.contactArea = r.areaScale * s * s;
    r.relativeVelocity = k1.velocity - k2.velocity;
    const DVect3 d = p1 - p2;
    r.length = d.mag();
    if ((kind & SpringStore::StoredNormal) && spring.normalDirection().mag2() > 0.0)
        r.normal = spring.normalDirection();
    else
        r.normal = r.length > 0.0 ? d / r.length : DVect3();
    r.shearForce = DVect3();
    r.normalForce = 0.0;
    r.previousShearAlongNormal = 0.0;

    const JointProp* joint = (kind & SpringStore::Joint) ? spring.getJointProp() : nullptr;
    const double A = spring.area_;
    const bool voronoi = A != 0.0 && !joint && spring.brokenState() == 0;
    const double latticeKn = springterms::latticeStiffness(t1, t2, r.halfStiffnessMultiplier, s);
    if (!voronoi) {
        // Unit-spring values scaled by s: kn s, t s^2, g s sqrt(s).
        r.normalStiffness = latticeKn;
        r.tensileLimit = 0.5 * s * s * (t1.tensileStrength + t2.tensileStrength);
        r.toughnessLimit = 0.5 * s * std::sqrt(s) * (t1.toughness + t2.toughness);
    } else {
        // Facet of area A: kn = p1 mean(K) A / L, t = mean(T) A p2,
        // g = mean(KIc) A p2 / (p3 sqrt(s res)).
        const FacetScales& f = run.facetScales;
        r.normalStiffness = springterms::facetStiffness(t1, t2, f, A, r.length);
        r.latticeNormalStiffness = latticeKn;
        r.tensileLimit = springterms::facetStrength(t1, t2, f, A);
        r.toughnessLimit = springterms::facetToughness(t1, t2, f, A, s);
    }

    if (m1.anisotropic && m2.anisotropic) {
        const double D = (m1.anisotropyNormal + m2.anisotropyNormal).unit().dot(r.normal);
        const double D2 = D * D;
        const double I = model.springModel().anisotropyCoefficient;
        r.normalStiffness *= anisotropyScale(0.5 * (m1.stiffnessAnisotropyRatio + m2.stiffnessAnisotropyRatio), D2, I);
        r.tensileLimit *= anisotropyScale(0.5 * (m1.strengthAnisotropyRatio + m2.strengthAnisotropyRatio), D2, I);
        r.toughnessLimit *= anisotropyScale(0.5 * (m1.toughnessAnisotropyRatio + m2.toughnessAnisotropyRatio), D2, I);
    }
    r.materialMean = 0.5 * (m1.shearModulus() + m2.shearModulus());

    // Rotation at the contact point: v_rel -= (w1 + w2) x b for a branch b
    // from end 2 to the contact, or w1 x (p1 - c) + w2 x (c - p2) at a facet.
    if (run.spin && !(kind & SpringStore::FlatJoint)) {
        if (joint) {
            const DVect3& m = joint->normal_;
            r.halfBranch = m * (0.5 * d.dot(m));
        } else {
            r.halfBranch = d * 0.5;
        }
        if (!voronoi) {
            r.relativeVelocity -= (k1.angularVelocity + k2.angularVelocity).cross(r.halfBranch);
        } else {
            const DVect3& c = spring.contactPoint();
            r.branch1 = p1 - c;
            r.branch2 = c - p2;
            r.relativeVelocity -= k1.angularVelocity.cross(r.branch1) + k2.angularVelocity.cross(r.branch2);
        }
    }
    return true;
}

} // namespace morvellattice
