// Critical mechanical time step of the lattice: per-node stiffness sums
// over the springs and the smallest sqrt(m / k) over the nodes.
//
// On the worker pool: the springs' shares are found block by block into a
// window, then added to their ends by ranges of nodes, each range walking
// the window's springs in order and adding only to its own nodes, so every
// node's sum takes its terms in spring order, the serial sum at any thread
// count; the node minimum is taken per block and reduced in block order. A
// failure (a material without record) is raised for the lowest spring or
// node index that fails, as a serial pass would meet it, after the shares
// before it were added. The share of a joint with fluid reads (and may
// settle) the joint's area value from its neighbours, so it is found on the
// calling thread, in spring order.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelParts.h"
#include "assembly/OwnEntities.h"
#include "core/BlockPass.h"
#include "core/FlatJoint.h"
#include "core/JointProp.h"
#include "core/Node.h"
#include "core/ReleasePages.h"
#include "core/SpringML.h"
#include "cycle/MechanicalTimeStep.h"
#include "mechanics/JointSpringLaw.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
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

// One spring's stiffness at its ends: k on both, r1 and r2 rotational.
struct Share {
    double k = 0.0, r1 = 0.0, r2 = 0.0;
    bool adds = false;
    bool deferred = false; // a fluid joint's share, found on the calling thread
};

// A spring's end nodes, read once for the adds.
struct Ends {
    int32_t end1 = 0, end2 = 0;
};

// Springs found per window: bounds the shares' buffer (32 MB, a share
// taking 32 bytes with its padding).
constexpr size_t windowSprings = size_t(1) << 20;
} // namespace

double MechanicalTimeStep::accumulateSpringGeometry(NodeArray& nodeArray, const SpringList& springList,
                                                    const std::vector<LatticeMaterial>& terms,
                                                    const Global& model) const {
    const int64_t nodeCount = ownentities::ownNodeCount(nodeArray);
    const int64_t springCount = ownentities::ownSpringCount(springList);
    Node* const* nodes = nodeArray.data();
    SpringML* const* springs = springList.data();

    runBlocks(nodeArray.size(), blockFor(nodeArray.size()), [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (Node* n = nodes[i]) n->stiffnessSum_ = 0.0;
        return nodeArray.size();
    });
    UntouchedVector<double> rotational;
    assignOnPool(rotational, nodeArray.size(), 0.0);

    // The share of spring i; throws for a material without record. With
    // deferFluid a joint with fluid is only marked deferred.
    auto shareOf = [&](int64_t i, bool deferFluid) {
        Share out;
        const SpringML& s = *springs[i];
        if (deferFluid && s.getJointProp() && s.getFluidElement()) {
            out.deferred = true;
            return out;
        }
        if (s.hasFlag(Spring::SKIP_MECH | Spring::INACTIVE)) return out;
        const Node& n1 = *nodes[s.end1()];
        const Node& n2 = *nodes[s.end2()];
        if (inCore(n1) || inCore(n2)) return out;
        const double L = (n1.pos() - n2.pos()).mag();
        if (s.area_ == 0.0 || s.getJointProp() || s.brokenState() != 0) {
            // k = (s1 + s2)/2 x F1/2 x (kn1 + kn2)
            const double sf = 0.5 * (n1.sizeFactor() + n2.sizeFactor());
            out.k = sf * 0.5 * model.constants().latticeConstantJ *
                    (termsOf(terms, n1, s.end1()).normalStiffness + termsOf(terms, n2, s.end2()).normalStiffness);
            if (s.getJointProp() && s.getFluidElement()) {
                // The fluid of a joint stores against the joint's normal
                // stiffness too: o kn_j more on the faces (o = 1.07 x area
                // value x res^2 s^2, the joint law's area) beside the rock's
                // share, which k covers (1.07 k: within the step's margin).
                SpringML& jointed = *springs[i];
                const double value = JointProp::valueOrNeighbourAverage(*jointed.getJointProp(), jointed);
                const double d = model.geometry().resolution;
                out.k += JointSpringLaw::jointAreaScale * (value > 0.0 ? value : 1.0) * d * d * sf * sf *
                         s.normalStiffness();
            }
        } else {
            if (!(L > 0.0)) return out;
            // k = A / L x (E1 + E2)/2 x F2; rotation k R^2 (flat joint) or
            // k a^2 / 2, k b^2 / 2 about the contact point.
            const double E1 = model.materialElasticity(n1.material())[0];
            const double E2 = model.materialElasticity(n2.material())[0];
            out.k = s.area_ / L * 0.5 * (E1 + E2) * model.springModel().springProperty1;
            if (s.getFlatJoint()) {
                const double R = s.getFlatJoint()->diskRadius_;
                out.r1 = out.r2 = out.k * R * R;
            } else {
                const double a = (n1.pos() - s.contactPoint()).mag();
                const double b = (n2.pos() - s.contactPoint()).mag();
                out.r1 = out.k * a * a / 2.0;
                out.r2 = out.k * b * b / 2.0;
            }
        }
        out.adds = true;
        return out;
    };

    // Ranges of nodes for the adds: a few per participant, each walking
    // the window's end pairs.
    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    const size_t participants = pool ? size_t(pool->getNumberOfThreads()) + 1 : 1;
    const size_t allNodes = nodeArray.size();
    const size_t ranges = participants > 1 && allNodes >= 4096 ? participants : 1;
    // Written by the finding pass before they are read (the entries past a
    // failure are never read).
    UntouchedVector<Share> shares(std::min(size_t(std::max<int64_t>(springCount, 0)), windowSprings));
    UntouchedVector<Ends> ends(shares.size());
    for (int64_t first = 0; first < springCount; first += int64_t(windowSprings)) {
        const size_t count = std::min(size_t(springCount - first), windowSprings);
        const size_t bad = runBlocks(count, blockFor(count), [&](size_t from, size_t to) {
            size_t i = from;
            try {
                for (; i < to; ++i) {
                    shares[i] = shareOf(first + int64_t(i), true);
                    const SpringML& s = *springs[first + int64_t(i)];
                    ends[i] = {int32_t(s.end1()), int32_t(s.end2())};
                }
            } catch (...) {
                return i;
            }
            return count;
        });
        // The deferred shares in spring order; the adds stop where the
        // serial walk would raise.
        size_t stop = count;
        std::exception_ptr failure;
        for (size_t i = 0; i < count; ++i) {
            if (i == bad) {
                stop = i;
                break;
            }
            if (!shares[i].deferred) continue;
            try {
                shares[i] = shareOf(first + int64_t(i), false);
            } catch (...) {
                stop = i;
                failure = std::current_exception();
                break;
            }
        }
        runBlocks(ranges, 1, [&](size_t from, size_t to) {
            for (size_t r = from; r < to; ++r) {
                const int64_t lo = int64_t(allNodes * r / ranges), hi = int64_t(allNodes * (r + 1) / ranges);
                for (size_t i = 0; i < stop; ++i) {
                    const Ends e = ends[i];
                    const bool in1 = e.end1 >= lo && e.end1 < hi, in2 = e.end2 >= lo && e.end2 < hi;
                    if (!(in1 || in2) || !shares[i].adds) continue;
                    const Share& c = shares[i];
                    if (in1) {
                        nodes[e.end1]->stiffnessSum_ += c.k;
                        rotational[size_t(e.end1)] += c.r1;
                    }
                    if (in2) {
                        nodes[e.end2]->stiffnessSum_ += c.k;
                        rotational[size_t(e.end2)] += c.r2;
                    }
                }
            }
            return ranges;
        });
        if (failure) std::rethrow_exception(failure);
        if (stop == bad && bad < count) shareOf(first + int64_t(bad), true); // raises the first failure again
    }

    // t = sqrt(m / c), m = mass x size; with rotation also
    // sqrt(size m 0.1 R^2 / h). None for a node that does not bound the
    // step (no stiffness, or in the removed core).
    const double R2 = model.geometry().resolution * model.geometry().resolution;
    auto stepOf = [&](int64_t i) -> std::optional<double> {
        const Node& n = *nodes[i];
        const double c = n.stiffnessSum_;
        if (c == 0.0 || inCore(n)) return std::nullopt;
        const double m = termsOf(terms, n, i).mass * n.sizeFactor();
        double t = std::sqrt(m / c);
        const double h = rotational[size_t(i)];
        if (h > 0.0) t = std::min(t, std::sqrt(n.sizeFactor() * m * 0.1 * R2 / h));
        return t;
    };
    const size_t own = size_t(std::max<int64_t>(nodeCount, 0));
    const size_t block = blockFor(own);
    struct Least {
        double t = 1e20;
        bool any = false;
    };
    std::vector<Least> least(own / block + 1);
    const size_t bad = runBlocks(own, block, [&](size_t from, size_t to) {
        Least& l = least[from / block];
        size_t i = from;
        try {
            for (; i < to; ++i) {
                if (const std::optional<double> t = stepOf(int64_t(i))) {
                    l.t = std::min(l.t, *t);
                    l.any = true;
                }
            }
        } catch (...) {
            return i;
        }
        return own;
    });
    if (bad < own) stepOf(int64_t(bad)); // raises the first failure again
    double smallest = 1e20;
    bool any = false;
    for (const Least& l : least) {
        smallest = std::min(smallest, l.t);
        any = any || l.any;
    }
    return any ? smallest : 0.0;
}

double timestep::criticalTimeStep(Lattice& lattice, const Global& model) {
    return lattice.timeStep().accumulateSpringGeometry(lattice.nodeArray(), lattice.springs(),
                                                       lattice.runSettings().materials, model);
}

} // namespace morvellattice
