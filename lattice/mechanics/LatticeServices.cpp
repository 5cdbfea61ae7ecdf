// Threaded lattice services of the time loop and of the lattice rebuilds
// (LatticeServices.h).

#include "mechanics/LatticeServices.h"

#include "assembly/Global.h"
#include "core/IMPIDomain.h"
#include "core/JointProp.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/SpringList.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace morvellattice {

namespace {

// Position in the spring list where the springs of this process end.
size_t ownSpringEnd(const SpringList& springs) {
    // Without an initialized domain the count is -1 and the whole list is own. With 1000 springs
    // and 800 own ones the end is 800; a count above the list size is cut to that size.
    const morvelxd::IMPIDomain* domain = springs.domain();
    const int64_t own = domain && domain->isInitialized() ? domain->ownSpringCount() : -1;
    return own < 0 ? springs.size() : std::min(springs.size(), size_t(own));
}

struct ApertureReset {
    SpringList* springs = nullptr;
    const NodeArray* nodes = nullptr;
    double distance = 0.0; // m
    size_t ownEnd = 0;
};

// Reads the nodes and writes only to the fluid element of the spring at hand, one spring after
// another within its chunk.
void zeroApertureChunk(SpringList::Iterator& first, SpringList::Iterator& last, uint32_t, uint32_t, void* data) {
    const ApertureReset& pass = *static_cast<const ApertureReset*>(data);
    const NodeArray& nodes = *pass.nodes;
    const SpringList::Iterator begin = pass.springs->begin();
    for (SpringList::Iterator it = first; it != last; ++it) {
        // Own springs come first in the list, so the first position past ownEnd ends the chunk;
        // the springs after it belong to other processes.
        if (size_t(it - begin) >= pass.ownEnd) break;
        if (!*it) continue;
        SpringML& s = **it;
        if (!s.getFluidElement()) continue;
        // Closed when |u1| > D or |u2| > D.
        const Node& n1 = *nodes[size_t(s.end1())];
        const Node& n2 = *nodes[size_t(s.end2())];
        // One end beyond the limit is enough, and a displacement equal to the limit leaves the
        // aperture as it is.
        if (n1.disp().mag() > pass.distance || n2.disp().mag() > pass.distance) s.getFluidElement()->aperture_ = 0.0;
    }
}

struct ForceRecompute {
    SpringList* springs = nullptr;
    const NodeArray* nodes = nullptr;
    const std::vector<LatticeMaterial>* materials = nullptr;
    const Global* model = nullptr;
    size_t ownEnd = 0;
};

// Nodes, materials and model are only read, and each spring's force is written by the chunk that
// holds it, so chunks need no lock between them.
void recomputeChunk(SpringList::Iterator& first, SpringList::Iterator& last, uint32_t, uint32_t, void* data) {
    const ForceRecompute& pass = *static_cast<const ForceRecompute*>(data);
    const NodeArray& nodes = *pass.nodes;
    const std::vector<LatticeMaterial>& terms = *pass.materials;
    const Global& model = *pass.model;
    const double stiffnessScale = model.springModel().springProperty1;
    const double stiffnessMultiplier = model.constants().latticeConstantJ;
    const SpringList::Iterator begin = pass.springs->begin();
    for (SpringList::Iterator it = first; it != last; ++it) {
        if (size_t(it - begin) >= pass.ownEnd) break;
        if (!*it) continue;
        SpringML& s = **it;
        const double A = s.area_;
        // A spring without contact area or with an open aperture carries no force here and keeps
        // the total it had.
        if (A == 0.0 || s.apertureValue() > 0.0) continue;
        const Node& n1 = *nodes[size_t(s.end1())];
        const Node& n2 = *nodes[size_t(s.end2())];
        const DVect3 d = n1.pos() - n2.pos();
        const double L = d.mag();
        // Guards the divisions by L below; written this way round, it also skips a length that is
        // NaN.
        if (!(L > 0.0)) continue;
        const DVect3 n = d / L;
        const int32_t i1 = n1.material(), i2 = n2.material();
        // Checked before either index is used. The test for negative values comes first because a
        // negative index cast to size_t would turn into a huge number.
        if (i1 < 0 || i2 < 0 || size_t(i1) >= terms.size() || size_t(i2) >= terms.size())
            throw Exception("Lattice::recomputeSpringForces: spring %1 joins nodes of materials %2 and %3; the "
                            "lattice has %4 material records",
                            s.id_, i1, i2, int(terms.size()));

        DVect3 m = n;
        double k = 0.0;
        if (const JointProp* joint = s.getJointProp()) {
            // Joint normal turned towards p1 - p2; k = 0.5 (s1 + s2) 0.5 B (kn1 + kn2).
            m = joint->normal_.dot(n) > 0.0 ? joint->normal_ : -joint->normal_;
            // With both size factors 1, multiplier 1 and normal stiffnesses of 2e9 each, k = 0.5 *
            // 2 * 0.5 * 4e9 = 2e9, the mean of the two.
            k = 0.5 * (n1.sizeFactor() + n2.sizeFactor()) * 0.5 * stiffnessMultiplier *
                (terms[size_t(i1)].normalStiffness + terms[size_t(i2)].normalStiffness);
        } else {
            // k = 0.5 c (K1 + K2) A / L
            k = 0.5 * stiffnessScale * (model.material(i1).bulkModulus() + model.material(i2).bulkModulus()) * A / L;
        }

        // u = u1 - u2 (total); F += k un m + S, S = k (u - un m) for an intact spring without joint.
        const DVect3 u = n1.totalDisp() - n2.totalDisp();
        const double un = u.dot(m);
        DVect3 shear;
        // Stays zero for a jointed or broken spring. For u = (3, 4, 0) and m = (1, 0, 0), un is 3
        // and the shear k (0, 4, 0), so an intact spring gets k u in full.
        if (!s.getJointProp() && s.brokenState() == 0) shear = (u - m * un) * k;
        // Added to the force already there, so a second call with the same displacements would
        // count them twice.
        s.normalForceRef() += m * (k * un) + shear;
    }
}

} // namespace

// Fills the pass on the stack and runs zeroApertureChunk over the list; the limit is compared with
// the nodes' disp(), not with their total displacement.
void LatticeServices::zeroDisplacedFluidJointApertures(SpringList& springs, const NodeArray& nodes,
                                                       double distance) const {
    ApertureReset pass;
    pass.springs = &springs;
    pass.nodes = &nodes;
    pass.distance = distance;
    pass.ownEnd = ownSpringEnd(springs);
    springs.run(&zeroApertureChunk, &pass, true, morvel::ThreadPool::global_);
}

void LatticeServices::recomputeSpringForces(SpringList& springs, const NodeArray& nodes,
                                            const std::vector<LatticeMaterial>& materials, const Global& model) const {
    ForceRecompute pass;
    pass.springs = &springs;
    pass.nodes = &nodes;
    pass.materials = &materials;
    pass.model = &model;
    // Taken once before the threads start, so all chunks stop at the same position.
    pass.ownEnd = ownSpringEnd(springs);
    springs.run(&recomputeChunk, &pass, true, morvel::ThreadPool::global_);
}

} // namespace morvellattice
