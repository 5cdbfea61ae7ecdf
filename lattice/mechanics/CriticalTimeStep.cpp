// Critical mechanical time step of the lattice: per-node stiffness sums
// over the springs and the smallest sqrt(m / k) over the nodes.

#include "core/FlatJoint.h"
#include "core/Global.h"
#include "core/IMPIDomain.h"
#include "core/Lattice.h"
#include "core/ModelBuildStages.h"
#include "core/Node.h"
#include "core/SpringML.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvellattice {

namespace {

constexpr uint64_t inRemovedCore = uint64_t(1) << 31;

bool inCore(const Node& n) { return (n.state() & inRemovedCore) != 0; }

// Own entities of a split run come first; -1 (or no domain): all of them.
size_t ownCount(int64_t own, size_t all) { return own >= 0 ? std::min(all, size_t(own)) : all; }

} // namespace

namespace mechanics {

double accumulateSpringGeometry(Lattice& lattice, Global& global) {
    const Global::State& g = global.state;
    NodeArray& nodes = lattice.nodes_;
    morvelxd::IMPIDomain* domain = nodes.domain();
    const bool split = domain && domain->isInitialized();
    const size_t nodeCount = ownCount(split ? domain->ownNodeCount() : -1, nodes.size());
    const size_t springCount = ownCount(split ? domain->ownSpringCount() : -1, lattice.springs_.size());

    for (Node* n : nodes)
        n->stiffnessSum_ = 0.0;
    std::vector<double> rotational(nodes.size(), 0.0);
    const std::vector<LatticeMaterial>& terms = lattice.materials_;

    for (size_t i = 0; i < springCount; ++i) {
        const SpringML& s = *lattice.springs_[i];
        if (s.hasFlag(Spring::SKIP_MECH) || s.hasFlag(Spring::INACTIVE)) continue;
        Node& n1 = *nodes[size_t(s.end1_)];
        Node& n2 = *nodes[size_t(s.end2_)];
        if (inCore(n1) || inCore(n2)) continue;
        const double L = (n1.pos() - n2.pos()).mag();
        double k = 0.0, r1 = 0.0, r2 = 0.0;
        if (s.area_ == 0.0 || s.jointProp_ || s.brokenState_ != 0) {
            // Lattice spring: k = mean size x j/2 x (kn1 + kn2).
            k = 0.5 * (n1.sizeFactor() + n2.sizeFactor()) * 0.5 * g.latticeConstantJ *
                (terms.at(size_t(n1.material())).normalStiffness + terms.at(size_t(n2.material())).normalStiffness);
        } else {
            // Voronoi facet: k = A / L x mean(K) x p1; rotation k a^2 / 2 about each end.
            if (!(L > 0.0)) continue;
            const double K1 = global.materialElasticity(n1.material())[0];
            const double K2 = global.materialElasticity(n2.material())[0];
            k = s.area_ / L * 0.5 * (K1 + K2) * g.springProperty1;
            if (s.flatJoint_) {
                const double R = s.flatJoint_->diskRadius_;
                r1 = r2 = k * R * R;
            } else {
                const double a = (n1.pos() - s.contactPoint_).mag();
                const double b = (n2.pos() - s.contactPoint_).mag();
                r1 = k * a * a / 2.0;
                r2 = k * b * b / 2.0;
            }
        }
        n1.stiffnessSum_ += k;
        n2.stiffnessSum_ += k;
        rotational[size_t(s.end1_)] += r1;
        rotational[size_t(s.end2_)] += r2;
    }

    // t = sqrt(m / k), m = mass x size; with rotation also
    // sqrt(size m 0.1 R^2 / k_r); the smallest over the nodes.
    double smallest = 1e20;
    bool any = false;
    for (size_t i = 0; i < nodeCount; ++i) {
        const Node& n = *nodes[i];
        const double c = n.stiffnessSum_;
        if (c == 0.0 || inCore(n)) continue;
        const double m = terms.at(size_t(n.material())).mass * n.sizeFactor();
        double t = std::sqrt(m / c);
        const double h = rotational[i];
        if (h > 0.0) t = std::min(t, std::sqrt(n.sizeFactor() * m * 0.1 * g.resolution * g.resolution / h));
        smallest = std::min(smallest, t);
        any = true;
    }
    return any ? smallest : 0.0;
}

} // namespace mechanics

} // namespace morvellattice
