// Critical mechanical time step of the lattice: per-node stiffness sums
// over the springs and the smallest sqrt(m / k) over the nodes.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/FlatJoint.h"
#include "core/JointProp.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/OwnEntities.h"
#include "mechanics/JointSpringLaw.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvellattice {

namespace {

constexpr uint64_t inRemovedCore = Node::bit(Node::InRemovedCore);

bool inCore(const Node& n) { return (n.state() & inRemovedCore) != 0; }

const LatticeMaterial& termsOf(const std::vector<LatticeMaterial>& terms, const Node& n, int64_t index) {
    const int32_t m = n.material();
    if (m < 0 || size_t(m) >= terms.size())
        throw Exception("Material %1 of node %2 has no lattice material record", m, index);
    return terms[size_t(m)];
}

} // namespace

double Lattice::accumulateSpringGeometry(const Global& model) {
    const int64_t nodeCount = cycle::ownNodeCount(*this);
    const int64_t springCount = cycle::ownSpringCount(*this);
    Node* const* nodes = stores_.nodes.data();
    SpringML* const* springs = stores_.springs.data();
    const std::vector<LatticeMaterial>& terms = run_.materials;

    for (Node* n : stores_.nodes)
        if (n) n->stiffnessSum_ = 0.0;
    std::vector<double> rotational(stores_.nodes.size(), 0.0);

    for (int64_t i = 0; i < springCount; ++i) {
        const SpringML& s = *springs[i];
        if (s.hasFlag(Spring::SKIP_MECH | Spring::INACTIVE)) continue;
        Node& n1 = *nodes[s.end1()];
        Node& n2 = *nodes[s.end2()];
        if (inCore(n1) || inCore(n2)) continue;
        const double L = (n1.pos() - n2.pos()).mag();
        double k = 0.0, r1 = 0.0, r2 = 0.0;
        if (s.area_ == 0.0 || s.getJointProp() || s.brokenState() != 0) {
            // k = (s1 + s2)/2 x F1/2 x (kn1 + kn2)
            const double sf = 0.5 * (n1.sizeFactor() + n2.sizeFactor());
            k = sf * 0.5 * model.constants().latticeConstantJ *
                (termsOf(terms, n1, s.end1()).normalStiffness + termsOf(terms, n2, s.end2()).normalStiffness);
            if (s.getJointProp() && s.getFluidElement()) {
                // The fluid of a joint stores against the joint's normal
                // stiffness too: o kn_j more on the faces (o = 1.07 x area
                // value x res^2 s^2, the joint law's area) beside the rock's
                // share, which k covers (1.07 k: within the step's margin).
                SpringML& jointed = *springs[i];
                const double value = JointProp::valueOrNeighbourAverage(*jointed.getJointProp(), jointed);
                const double d = model.geometry().resolution;
                k += JointSpringLaw::jointAreaScale * (value > 0.0 ? value : 1.0) * d * d * sf * sf *
                     s.normalStiffness();
            }
        } else {
            if (!(L > 0.0)) continue;
            // k = A / L x (E1 + E2)/2 x F2; rotation k R^2 (flat joint) or
            // k a^2 / 2, k b^2 / 2 about the contact point.
            const double E1 = model.materialElasticity(n1.material())[0];
            const double E2 = model.materialElasticity(n2.material())[0];
            k = s.area_ / L * 0.5 * (E1 + E2) * model.springModel().springProperty1;
            if (s.getFlatJoint()) {
                const double R = s.getFlatJoint()->diskRadius_;
                r1 = r2 = k * R * R;
            } else {
                const double a = (n1.pos() - s.contactPoint()).mag();
                const double b = (n2.pos() - s.contactPoint()).mag();
                r1 = k * a * a / 2.0;
                r2 = k * b * b / 2.0;
            }
        }
        n1.stiffnessSum_ += k;
        n2.stiffnessSum_ += k;
        rotational[size_t(s.end1())] += r1;
        rotational[size_t(s.end2())] += r2;
    }

    // t = sqrt(m / c), m = mass x size; with rotation also
    // sqrt(size m 0.1 R^2 / h).
    double smallest = 1e20;
    bool any = false;
    for (int64_t i = 0; i < nodeCount; ++i) {
        const Node& n = *nodes[i];
        const double c = n.stiffnessSum_;
        if (c == 0.0 || inCore(n)) continue;
        const double m = termsOf(terms, n, i).mass * n.sizeFactor();
        double t = std::sqrt(m / c);
        const double h = rotational[size_t(i)];
        if (h > 0.0)
            t = std::min(
                t, std::sqrt(n.sizeFactor() * m * 0.1 * model.geometry().resolution * model.geometry().resolution / h));
        smallest = std::min(smallest, t);
        any = true;
    }
    return any ? smallest : 0.0;
}

} // namespace morvellattice
