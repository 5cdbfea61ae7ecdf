// Static equilibrium of the initial spring forces (InitialForceBalance.h).

#include "mechanics/InitialForceBalance.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/BlockPass.h"
#include "core/JointProp.h"
#include "core/LatticeMaterial.h"
#include "core/Node.h"
#include "core/ReleasePages.h"
#include "core/SpringML.h"
#include "core/SpringStore.h"

#include "gorsk/Exception.h"
#include "gorsk/Vector.h"
#include "morvel/IKernelOutput.h"
#include "worrin/ThreadPool.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace morvellattice {

namespace {

constexpr uint64_t fixedAxis[3] = {Node::bit(16), Node::bit(17), Node::bit(18)};
constexpr uint64_t leftInPlace = Node::bit(Node::InRemovedCore) | Node::bit(Node::BoreholeCore);
constexpr uint32_t appliesNoForce = Spring::INACTIVE | Spring::SKIP_MECH | Spring::CORE_EDGE;
constexpr double relativeTolerance = 1e-12;
// From this many participants the spring sums are gathered per node: one
// pass over the springs reads them in memory order, which a few threads
// gathering in node order do not win back.
constexpr uint32_t gatherFromParticipants = 4;
constexpr double forceTolerance = 1e-10; // of the mean spring force, at every node
// The mean spring force is summed in blocks of this many springs, the
// blocks' sums in order.
constexpr size_t magnitudeBlock = 4096;
// A change of the shear force costs a fifth of a normal change of the same
// size: the normal force, which decides a break, moves least.
constexpr double shearWeightRatio = 5.0;

// Free degrees of freedom of a node: bits 0-2 translation x, y, z, bits 3-5
// rotation about x, y, z.
using FreeMask = uint8_t;
constexpr FreeMask translation(int axis) { return FreeMask(1u << axis); }
constexpr FreeMask rotation(int axis) { return FreeMask(8u << axis); }
constexpr FreeMask allAxes = 63;

// What nodeEntries takes of item k: its two end nodes, nothing, or an end
// outside the nodes (the pass stops there).
enum class Ends { take, skip, outside };

// Frees the buffers on the worker pool, a buffer a block: their pages go
// back to the system side by side instead of one buffer after another on
// the calling thread.
template <typename... V> void freeOnPool(V&... buffers) {
    constexpr size_t n = sizeof...(V);
    void (*const release[n])(void*) = {[](void* b) { V().swap(*static_cast<V*>(b)); }...};
    void* const data[n] = {&buffers...};
    runBlocks(n, 1, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            release[k](data[k]);
        return n;
    });
}

// Entries offsets[i] .. offsets[i + 1] list the items ending at node i in
// increasing k: 2 k for end 1 and 2 k + 1 for end 2 of every item that
// ends(k, e1, e2) takes. Integer counts and slots taken on the worker pool
// in any order, then each node's entries sorted: the lists of a serial
// pass. Returns the lowest k whose end lies outside (then the lists are
// not made), else count. With secondEndsOnly, only the entries of end 2.
template <typename EndsOf>
size_t nodeEntries(size_t count, size_t n, EndsOf ends, UntouchedVector<int64_t>& offsets,
                   UntouchedVector<uint32_t>& entries, bool secondEndsOnly = false) {
    const size_t block = blockFor(count);
    assignOnPool(offsets, n + 1, int64_t(0));
    const size_t bad = runBlocks(count, block, [&](size_t from, size_t to) {
        int64_t e1 = 0, e2 = 0;
        for (size_t k = from; k < to; ++k) {
            const Ends e = ends(k, e1, e2);
            if (e == Ends::outside) return k;
            if (e == Ends::skip) continue;
            if (!secondEndsOnly) __atomic_fetch_add(&offsets[size_t(e1) + 1], 1, __ATOMIC_RELAXED);
            __atomic_fetch_add(&offsets[size_t(e2) + 1], 1, __ATOMIC_RELAXED);
        }
        return count;
    });
    if (bad < count) return bad;
    for (size_t i = 0; i < n; ++i)
        offsets[i + 1] += offsets[i];
    // Every entry is written once below.
    entries.clear();
    entries.resize(size_t(offsets[n]));
    UntouchedVector<int64_t> next(n);
    runBlocks(n, blockFor(n), [&](size_t from, size_t to) {
        std::copy(offsets.begin() + int64_t(from), offsets.begin() + int64_t(to), next.begin() + int64_t(from));
        return n;
    });
    runBlocks(count, block, [&](size_t from, size_t to) {
        int64_t e1 = 0, e2 = 0;
        for (size_t k = from; k < to; ++k)
            if (ends(k, e1, e2) == Ends::take) {
                if (!secondEndsOnly)
                    entries[size_t(__atomic_fetch_add(&next[size_t(e1)], 1, __ATOMIC_RELAXED))] = uint32_t(2 * k);
                entries[size_t(__atomic_fetch_add(&next[size_t(e2)], 1, __ATOMIC_RELAXED))] = uint32_t(2 * k + 1);
            }
        return count;
    });
    runBlocks(n, blockFor(n), [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            std::sort(entries.begin() + offsets[i], entries.begin() + offsets[i + 1]);
        return n;
    });
    return count;
}

// The arms of a spring's moments on its ends as the contact law applies
// them (end 1 gets -F and arm1 x F, end 2 gets F and arm2 x F): p1 - c and
// c - p2 at a facet, the half branch along the joint normal for a joint,
// else half the branch.
struct Arms {
    DVect3 arm1, arm2;
};
Arms armsOf(const SpringML& s, const DVect3& p1, const DVect3& p2, bool facet) {
    const DVect3 d = p1 - p2;
    if (facet) return {p1 - s.contactPoint(), s.contactPoint() - p2};
    if (const JointProp* joint = (s.kindMask() & SpringStore::Joint) ? s.getJointProp() : nullptr) {
        const DVect3 h = joint->normal_ * (0.5 * d.dot(joint->normal_));
        return {h, h};
    }
    return {d * 0.5, d * 0.5};
}

bool hasFacet(const SpringML& s) {
    return s.area_ != 0.0 && !(s.kindMask() & SpringStore::Joint) && s.getBrokenState() == 0;
}

// The force W d of a contact motion d on a spring of arms arm1 and arm2
// (their sum is the branch p1 - p2, so the unit normal n is (arm1 + arm2)
// / L): wn (d . n) n + ws (d - (d . n) n), wn = weight, ws =
// shearWeightRatio wn.
// V a vector of S: DVect3 of double, or Pair3 of two terms' lanes (the
// same operations in each lane, so the same bits).
template <class V, class S>
inline V contactForceOf(const V& arm1, const V& arm2, S inverseLength, S weight, const V& d) {
    constexpr double normalShare = 1.0 - shearWeightRatio;
    const V n = (arm1 + arm2) * inverseLength;
    return (d * shearWeightRatio + n * (d.dot(n) * normalShare)) * weight;
}
inline DVect3 contactForce(const DVect3& arm1, const DVect3& arm2, float inverseLength, float weight, const DVect3& d) {
    return contactForceOf(arm1, arm2, double(inverseLength), double(weight), d);
}
// Motion of the contact point, end 1 (translation u1, rotation w1) against
// end 2, the contact law's relative velocity.
template <class V>
inline V contactMotion(bool spin, const V& u1, const V& w1, const V& u2, const V& w2, const V& arm1, const V& arm2) {
    V d = u1 - u2;
    if (spin) d -= w1.cross(arm1) + w2.cross(arm2);
    return d;
}

// Two lanes of doubles (SSE2 on x86-64; the compiler splits them where
// the target has no such registers), and vectors of them: the product
// takes two terms of a node's run at once.
typedef double Lanes __attribute__((vector_size(16)));
inline Lanes lanes(double a, double b) { return Lanes{a, b}; }
struct Pair3 {
    Lanes x, y, z;
    Pair3() = default;
    Pair3(Lanes a, Lanes b, Lanes c) : x(a), y(b), z(c) {}
    Pair3(const DVect3& a, const DVect3& b) : x(lanes(a[0], b[0])), y(lanes(a[1], b[1])), z(lanes(a[2], b[2])) {}
    DVect3 lane(int k) const { return DVect3(x[k], y[k], z[k]); }
    Pair3 operator+(const Pair3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Pair3 operator-(const Pair3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Pair3 operator*(Lanes s) const { return {x * s, y * s, z * s}; }
    Pair3 operator*(double s) const { return {x * s, y * s, z * s}; }
    Pair3& operator-=(const Pair3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Lanes dot(const Pair3& o) const { return x * o.x + y * o.y + z * o.z; }
    Pair3 cross(const Pair3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
};

// A corrected spring while the solve is set up: its ends, its arms and its
// weight wn = A / L (m), the force of a contact motion by contactForce.
// The inverse length and the weight in single precision: they define the
// contact stiffness the solve and its correction both take, whose last
// bits do not matter (the arms, which the moments share with the law of
// motion, stay exact).
struct Term {
    int32_t end1 = 0, end2 = 0;
    Arms arms;
    float inverseLength = 0.0f; // 1 / m
    float weight = 0.0f;
};

// A term as the product meets it at one of its ends, in that node's run
// (its terms as end 1, then those as end 2): the other end and the term's
// arms, inverse length and weight. Where every term's arms are equal (no
// facet) one arm is kept.
struct SymmetricRun {
    int32_t other = 0;
    DVect3 arm;
    float inverseLength = 0.0f, weight = 0.0f;
    const DVect3& arm1() const { return arm; }
    const DVect3& arm2() const { return arm; }
    void take(const Term& t, int32_t otherEnd) {
        other = otherEnd;
        arm = t.arms.arm1;
        inverseLength = t.inverseLength;
        weight = t.weight;
    }
};
struct GeneralRun {
    int32_t other = 0;
    Arms arms;
    float inverseLength = 0.0f, weight = 0.0f;
    const DVect3& arm1() const { return arms.arm1; }
    const DVect3& arm2() const { return arms.arm2; }
    void take(const Term& t, int32_t otherEnd) {
        other = otherEnd;
        arms = t.arms;
        inverseLength = t.inverseLength;
        weight = t.weight;
    }
};
template <class Run> inline DVect3 runForce(const Run& r, const DVect3& d) {
    return contactForce(r.arm1(), r.arm2(), r.inverseLength, r.weight, d);
}

// Every node's run in node order: node i's terms as end 1 (first[i] ..
// first[i + 1] among the terms ordered by end 1), then those as end 2
// (offsets[i] .. offsets[i + 1] among the lists of end 2), from
// first[i] + offsets[i] on.
template <class Run> struct NodeRuns {
    const Run* runs;
    const int64_t* first;
    const int64_t* offsets;
    // f(run, end2) for each term of node i's run in order.
    template <typename F> void forEach(size_t i, F f) const {
        const Run* r = runs + first[i] + offsets[i];
        for (int64_t k = first[i]; k < first[i + 1]; ++k)
            f(*r++, false);
        for (int64_t e = offsets[i]; e < offsets[i + 1]; ++e)
            f(*r++, true);
    }
};

// A node's force and moment (or translation and rotation) side by side:
// a pass that reads the nodes out of order takes one or two cache lines
// of each.
struct NodePair {
    DVect3 f, m;
};
struct Sums {
    UntouchedVector<NodePair> v; // per node
    DVect3& force(size_t i) { return v[i].f; }
    DVect3& moment(size_t i) { return v[i].m; }
    const DVect3& force(size_t i) const { return v[i].f; }
    const DVect3& moment(size_t i) const { return v[i].m; }
    // n nodes whose values the caller writes.
    void size(size_t n) {
        v.clear();
        v.resize(n);
    }
    // n zeros, written on the worker pool.
    void reset(size_t n) {
        size(n);
        runBlocks(n, blockFor(n), [&](size_t from, size_t to) {
            std::fill(v.begin() + int64_t(from), v.begin() + int64_t(to), NodePair());
            return n;
        });
    }
};

// A sum of per-node terms in node order, ((t0 + t1) + t2) + ..., the bits
// of a serial loop (with b, a second such sum alongside), added up while
// the pass that writes the terms is still running: a pass marks each range
// of nodes done once its terms are written, and whoever takes the chain
// adds the done ranges that continue it. After the pass, finish() adds
// what is left on the calling thread.
class ChainedSum {
public:
    ChainedSum(const double* a, const double* b, size_t n) : a_(a), b_(b), n_(n), endAt_(n + 1, 0) {}

    // From a fresh start: the terms of the next pass.
    void restart() {
        pos_ = 0;
        sum_[0] = sum_[1] = 0.0;
    }
    // Terms from .. to - 1 are written.
    void done(size_t from, size_t to) {
        if (from >= to) return;
        __atomic_store_n(&endAt_[from], int64_t(to), __ATOMIC_SEQ_CST);
        advance();
    }
    double finish(double* second = nullptr) {
        advance();
        if (pos_ != n_) throw Exception("Initial force balance: a range of nodes was not summed");
        if (second) *second = sum_[1];
        return sum_[0];
    }

private:
    void advance() {
        for (;;) {
            if (busy_.exchange(true, std::memory_order_seq_cst)) return;
            size_t pos = pos_;
            int64_t to = 0;
            while (pos < n_ && (to = __atomic_load_n(&endAt_[pos], __ATOMIC_SEQ_CST)) != 0) {
                __atomic_store_n(&endAt_[pos], int64_t(0), __ATOMIC_RELAXED);
                add(pos, size_t(to));
                pos = size_t(to);
            }
            pos_ = pos;
            busy_.store(false, std::memory_order_seq_cst);
            // A range marked while the chain was taken continues it.
            if (pos >= n_ || __atomic_load_n(&endAt_[pos], __ATOMIC_SEQ_CST) == 0) return;
        }
    }
    void add(size_t from, size_t to) {
        double s = sum_[0], t = sum_[1];
        if (b_)
            for (size_t i = from; i < to; ++i) {
                s += a_[i];
                t += b_[i];
            }
        else
            for (size_t i = from; i < to; ++i)
                s += a_[i];
        sum_[0] = s;
        sum_[1] = t;
    }

    const double* const a_;
    const double* const b_;
    const size_t n_;
    std::vector<int64_t> endAt_; // per range start, its end once done, else 0
    std::atomic<bool> busy_{false};
    size_t pos_ = 0; // the chain's next node, under busy_
    double sum_[2] = {0.0, 0.0};
};

// A symmetric 6 x 6 matrix over a node's translations and rotations, its
// lower triangle row by row.
struct NodeBlock {
    static constexpr int size = 21;
    static constexpr int at(int r, int c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }
    double inverse[size];
};
// The same in single precision.
struct NodeBlockF {
    float inverse[NodeBlock::size];
};

// Items per block of a pass over a coarse level: a coarse item costs tens
// of nodes' work, so the blocks are smaller than a node pass's.
inline size_t itemBlock(size_t count) {
    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    const size_t threads = pool ? size_t(pool->getNumberOfThreads()) + 1 : 1;
    return std::max(size_t(64), count / (8 * threads));
}
// The same for the passes of a coarse solve, which run a few times an
// iteration: on the calling thread below a pool region's worth of work
// (a region costs more than the pass where the machine is loaded), of
// some hundred operations an item or of a few (vector updates, sums).
inline size_t heavyBlock(size_t count) { return count < 4096 ? std::max(count, size_t(1)) : itemBlock(count); }
inline size_t lightBlock(size_t count) { return count < 32768 ? std::max(count, size_t(1)) : itemBlock(count); }
// Nodes per block of the passes over each node's terms (the product, the
// search direction, the diagonal, the runs, the correction, the spring
// sums): some 16 blocks per thread as in other passes, but from 256 nodes,
// since a node's terms cost some hundred nanoseconds or more; a lattice of
// some 10^4 nodes then shares out beyond six 4096-node blocks. Their
// results are node by node, whatever the blocks.
inline size_t nodeTermBlock(size_t count) {
    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    const size_t threads = pool ? size_t(pool->getNumberOfThreads()) + 1 : 1;
    return std::max(size_t(256), count / (16 * threads));
}

// Translations and rotations of a coarse item (an aggregate of nodes moving
// as one rigid body): x, y, z, then the rotation about x, y, z.
struct Six {
    double v[6];
};
// A 6 x 6 block of a coarse operator, row by row; in single precision
// once assembled (the correction is approximate anyway, and the solve
// reads the blocks at every iteration).
struct Block66 {
    double a[36];
};
struct BlockF {
    float a[36];
};

// The coarse levels of the balance's preconditioner. Level 1 groups the
// nodes with a free axis by a regular grid of cells of cellSpacings
// resolutions, level k + 1 the items of level k by cells three times as
// wide, down to a level of at most bottomItems items. An item moves its
// members as a rigid body: a translation T and a small rotation R about its
// centre c give a node at p the motion T + R x (p - c) and the rotation R,
// on the node's free axes only (prolongation P); the force and the moment
// about c of the members' residuals restrict (P^T). Each level's operator
// P^T K P is assembled once, as 6 x 6 blocks between neighbouring items,
// every row from its own item's members in order: the same bits at any
// thread count. An axis of an item without stiffness (its members held on
// it, or a part held by no spring) or one that only repeats others is
// dropped.
//
// The preconditioner of a residual r at a level is D^-1 r + P y, D the
// items' (nodes') own blocks, y an approximate solve of the next level's
// system for P^T r: innerIterations of flexible conjugate gradients there
// with the same preconditioner, the last level solved by its dense Cholesky
// factor (a K-cycle). The preconditioner is not a fixed linear map, so the
// solve that uses it takes flexible conjugate gradients.
class CoarseLevels {
public:
    static constexpr double cellSpacings = 4.0;
    static constexpr size_t bottomItems = 120;
    static constexpr int innerIterations = 2;
    // Sums of the coarse levels over fixed blocks of items, added in block
    // order: independent of the number of threads.
    static constexpr size_t sumBlock = 512;

    struct Fine {
        size_t n;
        const FreeMask* free;
        const Lattice* lattice;
        double resolution;
    };

    template <class Run> void build(const Fine& fine, const NodeRuns<Run>& runs);
    bool empty() const { return levels_.empty(); }
    // Bytes the levels hold.
    size_t bytes() const;

    // The restriction of fine residual r (and of q alongside) to level 1 is
    // summed in fixed blocks of restrictBlock nodes while the pass that
    // makes r runs: each block adds its members of an item, in node order,
    // into the item's slot of the block; finishRestriction() adds each
    // item's slots in block order. The same bits at any thread count.
    static constexpr size_t restrictBlock = 2048;
    // Nodes from .. to (from a multiple of restrictBlock, to one or the end).
    void restrictNodes(size_t from, size_t to, const Sums& r, const Sums& q) {
        const size_t n = slotOf_.size();
        for (size_t b = from / restrictBlock; b * restrictBlock < to; ++b) {
            std::fill(slots_.begin() + blockSlots_[b], slots_.begin() + blockSlots_[b + 1], SlotSums{});
            for (size_t i = b * restrictBlock, end = std::min(n, (b + 1) * restrictBlock); i < end; ++i) {
                const int32_t slot = slotOf_[i];
                if (slot < 0) continue;
                SlotSums& s = slots_[size_t(slot)];
                const DVect3& offset = fineOffset_[i];
                const DVect3 &f = r.force(i), &g = q.force(i);
                const DVect3 arm = offset.cross(f), armq = offset.cross(g);
                for (int c = 0; c < 3; ++c) {
                    s.r[c] += f[c];
                    s.r[3 + c] += r.moment(i)[c] + arm[c];
                    s.q[c] += g[c];
                    s.q[3 + c] += q.moment(i)[c] + armq[c];
                }
            }
        }
    }
    // Level 1's b and bq from the blocks' slots.
    void finishRestriction() {
        Level& l = levels_.front();
        runBlocks(l.count, itemBlock(l.count), [&](size_t from, size_t to) {
            for (size_t a = from; a < to; ++a) {
                double s[6] = {}, t[6] = {};
                for (int64_t k = slotStart_[a]; k < slotStart_[a + 1]; ++k) {
                    const SlotSums& slot = slots_[size_t(slotList_[size_t(k)])];
                    for (int c = 0; c < 6; ++c) {
                        s[c] += slot.r[c];
                        t[c] += slot.q[c];
                    }
                }
                for (int c = 0; c < 6; ++c) {
                    const bool free = (l.free[a] & FreeMask(1u << c)) != 0;
                    l.b[a].v[c] = free ? s[c] : 0.0;
                    l.bq[a].v[c] = free ? t[c] : 0.0;
                }
            }
            return l.count;
        });
    }
    // y . P^T r of level 1's correction y, and yq = y . P^T q.
    double correctionDot(double& yq) {
        Level& l = levels_.front();
        yq = dot(l, l.y, l.bq);
        return dot(l, l.y, l.b);
    }
    // Level 1's correction y for its residual b.
    void solveCoarse() { solve(0); }
    // The rigid motion of node i's item, on the node's free axes.
    void addCorrection(size_t i, FreeMask free, DVect3& force, DVect3& moment) const {
        const int32_t a = fineUp_[i];
        if (a < 0) return;
        const Six& y = levels_.front().y[size_t(a)];
        const DVect3 t(y.v[0], y.v[1], y.v[2]), w(y.v[3], y.v[4], y.v[5]);
        const DVect3 u = t + w.cross(fineOffset_[i]);
        for (int c = 0; c < 3; ++c) {
            if (free & translation(c)) force[c] += u[c];
            if (free & rotation(c)) moment[c] += w[c];
        }
    }

private:
    struct Level {
        size_t count = 0;
        std::vector<int32_t> cell; // 3 per item: the grid cell
        std::vector<DVect3> centre;
        std::vector<FreeMask> free;
        std::vector<int64_t> memberStart; // the finer level's items in each, in order
        std::vector<int32_t> members;
        std::vector<int32_t> up;      // the next level's item of each, -1 when none
        std::vector<DVect3> upOffset; // centre minus the next level's centre
        std::vector<int64_t> rowStart;
        std::vector<int32_t> column;
        // Written whole on the worker pool: the rows' blocks as each row is
        // assembled, the single precision copy from them.
        UntouchedVector<Block66> value; // while the levels are assembled
        UntouchedVector<BlockF> single; // then
        std::vector<NodeBlock> inverse;
        std::vector<Six> b, y, r, z, p, q;
        std::vector<Six> bq;         // level 1: the restricted q of the fine solve
        std::vector<double> dense;   // the last level's Cholesky factor, lower, row by row
        std::vector<double> partial; // per sum block
    };

    void aggregateFine(const Fine& fine, Level& l);
    template <class Run> void assembleFine(const Fine& fine, const NodeRuns<Run>& runs, Level& l);
    void aggregate(Level& finer, Level& l, size_t level);
    void assemble(const Level& finer, Level& l);
    void factorBlocks(Level& l);
    void factorDense(Level& l);
    void solveDense(Level& l);
    void solve(size_t k);
    void precondition(size_t k);
    void multiply(Level& l, const std::vector<Six>& x, std::vector<Six>& y);
    double dot(Level& l, const std::vector<Six>& a, const std::vector<Six>& b);

    void makeSlots();
    // Rows per block of a level's product, which runs twice in every
    // coarse solve: as heavyBlock on large levels; on smaller ones from
    // some 2048 blocks of 6 x 6 (tens of microseconds on one thread) on the
    // worker pool too, two blocks a participant, so that the pool finds its
    // threads awake in the passes after the solve; below that on the
    // calling thread. The rows' sums are the same either way.
    static size_t productBlock(const Level& l) {
        if (l.count >= 4096) return itemBlock(l.count);
        if (l.column.size() < 2048) return std::max(l.count, size_t(1));
        morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
        const size_t threads = pool ? size_t(pool->getNumberOfThreads()) + 1 : 1;
        return std::max(size_t(8), l.count / (2 * threads));
    }

    std::vector<int32_t> fineUp_;    // level 1's item of each node, -1 for a node without a free axis
    std::vector<DVect3> fineOffset_; // the node's position minus its item's centre
    // The restriction's partial sums: a slot per block of nodes and item
    // with members in it, numbered in block order.
    struct SlotSums {
        double r[6], q[6];
    };
    std::vector<int32_t> slotOf_;     // per node, -1 for none
    std::vector<int64_t> blockSlots_; // per block of nodes, its first slot
    std::vector<int64_t> slotStart_;  // per item, its slots in slotList_, in block order
    std::vector<int32_t> slotList_;
    std::vector<SlotSums> slots_;
    std::vector<Level> levels_;
};

// The inverse of a lower-triangular 6x6 factor, column by column.
void lowerInverse(const double (&l)[6][6], double (&li)[6][6]) {
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < c; ++r)
            li[r][c] = 0.0;
        li[c][c] = 1.0 / l[c][c];
        for (int r = c + 1; r < 6; ++r) {
            double s = 0.0;
            for (int m = c; m < r; ++m)
                s -= l[r][m] * li[m][c];
            li[r][c] = s / l[r][r];
        }
    }
}

namespace coarse {

// The contact motions (end 1 against end 2) of the six rigid motions of a
// node's item, the node at end end2 of a term with its arm there, offset
// from the item's centre, moving on its free axes.
inline void rigidMotions(const DVect3& arm, bool end2, FreeMask free, const DVect3& offset, DVect3 (&g)[6]) {
    const double sign = end2 ? -1.0 : 1.0;
    for (int a = 0; a < 3; ++a) {
        DVect3 e;
        e[a] = 1.0;
        DVect3 u = e.cross(offset);
        DVect3 w = e;
        for (int c = 0; c < 3; ++c) {
            if (!(free & translation(c))) u[c] = 0.0;
            if (!(free & rotation(c))) w[c] = 0.0;
        }
        g[3 + a] = u * sign + arm.cross(w);
        g[a] = (free & translation(a)) ? e * sign : DVect3();
    }
}

// W g[c] of term t for the six motions g, two at a time (wg may be g).
template <class Run> inline void forces(const Run& t, const DVect3 (&g)[6], DVect3 (&wg)[6]) {
    const Pair3 arm1(t.arm1(), t.arm1()), arm2(t.arm2(), t.arm2());
    const Lanes inverseLength = lanes(double(t.inverseLength), double(t.inverseLength));
    const Lanes weight = lanes(double(t.weight), double(t.weight));
    for (int c = 0; c < 6; c += 2) {
        const Pair3 f = contactForceOf(arm1, arm2, inverseLength, weight, Pair3(g[c], g[c + 1]));
        wg[c] = f.lane(0);
        wg[c + 1] = f.lane(1);
    }
}

// a[6 r + c] += g[r] . wg[c], two columns at a time.
inline void addProducts(double* a, const DVect3 (&g)[6], const DVect3 (&wg)[6]) {
    for (int c = 0; c < 6; c += 2) {
        const Pair3 w(wg[c], wg[c + 1]);
        for (int r = 0; r < 6; ++r) {
            const Lanes v = Pair3(g[r], g[r]).dot(w);
            a[r * 6 + c] += v[0];
            a[r * 6 + c + 1] += v[1];
        }
    }
}

// The inverse of the symmetric 6 x 6 block k over the axes free keeps,
// packed as NodeBlock; an axis whose diagonal is not above small[c], or
// whose Cholesky pivot falls below 1e-10 of its diagonal (it repeats the
// axes before it), is dropped from free.
inline void invertDropping(const double (&k)[36], const double (&small)[6], FreeMask& free, double* inv) {
    double l[6][6] = {};
    for (int c = 0; c < 6; ++c) {
        if (!(free & FreeMask(1u << c)) || !(k[c * 6 + c] > small[c])) {
            free &= FreeMask(~(1u << c));
            l[c][c] = 1.0;
            continue;
        }
        double d = k[c * 6 + c];
        for (int m = 0; m < c; ++m)
            d -= l[c][m] * l[c][m];
        if (!(d > 1e-10 * k[c * 6 + c])) {
            free &= FreeMask(~(1u << c));
            for (int m = 0; m < c; ++m)
                l[c][m] = 0.0;
            l[c][c] = 1.0;
            continue;
        }
        l[c][c] = std::sqrt(d);
        for (int r = c + 1; r < 6; ++r) {
            if (!(free & FreeMask(1u << r))) continue;
            double s = k[r * 6 + c];
            for (int m = 0; m < c; ++m)
                s -= l[r][m] * l[c][m];
            l[r][c] = s / l[c][c];
        }
    }
    double li[6][6];
    lowerInverse(l, li);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c <= r; ++c) {
            double s = 0.0;
            if ((free & FreeMask(1u << r)) && (free & FreeMask(1u << c)))
                for (int m = r; m < 6; ++m)
                    s += li[m][r] * li[m][c];
            inv[NodeBlock::at(r, c)] = s;
        }
}

// Column index of item b in the sorted columns from .. to.
inline size_t columnOf(const int32_t* columns, size_t from, size_t to, int32_t b) {
    return size_t(std::lower_bound(columns + from, columns + to, b) - columns);
}

// v sorted, each value once.
inline void sortUnique(std::vector<int32_t>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

} // namespace coarse

// Items of cells key (linear cell numbers, -1 for none) numbered in cell
// order, with their members in order.
template <typename Key>
void groupByCells(size_t n, int64_t cells, Key key, std::vector<int32_t>& up, std::vector<int64_t>& memberStart,
                  std::vector<int32_t>& members, std::vector<int64_t>& cellOf) {
    std::vector<int32_t> itemOfCell(size_t(cells), -1);
    up.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const int64_t c = key(i);
        if (c >= 0) itemOfCell[size_t(c)] = 0;
    }
    cellOf.clear();
    for (int64_t c = 0; c < cells; ++c)
        if (itemOfCell[size_t(c)] == 0) {
            itemOfCell[size_t(c)] = int32_t(cellOf.size());
            cellOf.push_back(c);
        }
    memberStart.assign(cellOf.size() + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        const int64_t c = key(i);
        if (c < 0) continue;
        up[i] = itemOfCell[size_t(c)];
        ++memberStart[size_t(up[i]) + 1];
    }
    for (size_t a = 0; a < cellOf.size(); ++a)
        memberStart[a + 1] += memberStart[a];
    members.resize(size_t(memberStart.back()));
    std::vector<int64_t> next(memberStart.begin(), memberStart.end() - 1);
    for (size_t i = 0; i < n; ++i)
        if (up[i] >= 0) members[size_t(next[size_t(up[i])]++)] = int32_t(i);
}

template <class Run> void CoarseLevels::build(const Fine& fine, const NodeRuns<Run>& runs) {
    levels_.clear();
    const size_t n = fine.n;
    // The grid's origin: the least coordinates of the nodes with a free
    // axis (minima, the same in any order).
    const Lattice& lattice = *fine.lattice;
    DVect3 lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    size_t freeNodes = 0;
    for (size_t i = 0; i < n; ++i)
        if (fine.free[i]) {
            const DVect3& p = lattice.nodeAt(int64_t(i)).pos();
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], p[a]);
                hi[a] = std::max(hi[a], p[a]);
            }
            ++freeNodes;
        }
    if (freeNodes == 0) return;
    // Cells of cellSpacings resolutions, wider where the box would hold
    // far more cells than nodes.
    double width = cellSpacings * fine.resolution;
    int64_t dims[3];
    for (;;) {
        double cells = 1.0;
        for (int a = 0; a < 3; ++a) {
            dims[a] = int64_t(std::floor((hi[a] - lo[a]) / width)) + 1;
            cells *= double(dims[a]);
        }
        if (cells <= 16.0 * double(freeNodes) + 4096.0) break;
        width *= 2.0;
    }
    levels_.emplace_back();
    Level& first = levels_.back();
    std::vector<int64_t> cellOf;
    std::vector<int64_t> key(n, -1);
    runBlocks(n, blockFor(n), [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            if (!fine.free[i]) continue;
            const DVect3& p = lattice.nodeAt(int64_t(i)).pos();
            int64_t c[3];
            for (int a = 0; a < 3; ++a)
                c[a] = std::min(dims[a] - 1, int64_t(std::floor((p[a] - lo[a]) / width)));
            key[i] = (c[2] * dims[1] + c[1]) * dims[0] + c[0];
        }
        return n;
    });
    groupByCells(
        n, dims[0] * dims[1] * dims[2], [&](size_t i) { return key[i]; }, fineUp_, first.memberStart, first.members,
        cellOf);
    first.count = cellOf.size();
    first.cell.resize(3 * first.count);
    for (size_t a = 0; a < first.count; ++a) {
        first.cell[3 * a] = int32_t(cellOf[a] % dims[0]);
        first.cell[3 * a + 1] = int32_t((cellOf[a] / dims[0]) % dims[1]);
        first.cell[3 * a + 2] = int32_t(cellOf[a] / (dims[0] * dims[1]));
    }
    first.centre.resize(first.count);
    fineOffset_.assign(n, DVect3());
    runBlocks(first.count, itemBlock(first.count), [&](size_t from, size_t to) {
        for (size_t a = from; a < to; ++a) {
            DVect3 c;
            for (int64_t m = first.memberStart[a]; m < first.memberStart[a + 1]; ++m)
                c += lattice.nodeAt(first.members[size_t(m)]).pos();
            c /= double(first.memberStart[a + 1] - first.memberStart[a]);
            first.centre[a] = c;
            for (int64_t m = first.memberStart[a]; m < first.memberStart[a + 1]; ++m) {
                const size_t i = size_t(first.members[size_t(m)]);
                fineOffset_[i] = lattice.nodeAt(int64_t(i)).pos() - c;
            }
        }
        return first.count;
    });
    assembleFine(fine, runs, first);
    factorBlocks(first);
    int64_t levelDims[3] = {dims[0], dims[1], dims[2]};
    while (levels_.back().count > bottomItems) {
        for (int64_t& d : levelDims)
            d = (d + 2) / 3;
        Level next;
        Level& finer = levels_.back();
        groupByCells(
            finer.count, levelDims[0] * levelDims[1] * levelDims[2],
            [&](size_t a) {
                const int64_t c0 = finer.cell[3 * a] / 3, c1 = finer.cell[3 * a + 1] / 3,
                              c2 = finer.cell[3 * a + 2] / 3;
                return (c2 * levelDims[1] + c1) * levelDims[0] + c0;
            },
            finer.up, next.memberStart, next.members, cellOf);
        next.count = cellOf.size();
        next.cell.resize(3 * next.count);
        for (size_t s = 0; s < next.count; ++s) {
            next.cell[3 * s] = int32_t(cellOf[s] % levelDims[0]);
            next.cell[3 * s + 1] = int32_t((cellOf[s] / levelDims[0]) % levelDims[1]);
            next.cell[3 * s + 2] = int32_t(cellOf[s] / (levelDims[0] * levelDims[1]));
        }
        next.centre.resize(next.count);
        finer.upOffset.resize(finer.count);
        for (size_t s = 0; s < next.count; ++s) {
            DVect3 c;
            for (int64_t m = next.memberStart[s]; m < next.memberStart[s + 1]; ++m)
                c += finer.centre[size_t(next.members[size_t(m)])];
            c /= double(next.memberStart[s + 1] - next.memberStart[s]);
            next.centre[s] = c;
            for (int64_t m = next.memberStart[s]; m < next.memberStart[s + 1]; ++m) {
                const size_t a = size_t(next.members[size_t(m)]);
                finer.upOffset[a] = finer.centre[a] - c;
            }
        }
        assemble(finer, next);
        factorBlocks(next);
        levels_.push_back(std::move(next));
    }
    levels_.back().up.clear();
    factorDense(levels_.back());
    for (Level& l : levels_) {
        if (&l != &levels_.back()) {
            l.single.resize(l.value.size());
            runBlocks(l.value.size(), blockFor(l.value.size()), [&](size_t from, size_t to) {
                for (size_t e = from; e < to; ++e)
                    for (int c = 0; c < 36; ++c)
                        l.single[e].a[c] = float(l.value[e].a[c]);
                return l.value.size();
            });
        }
        UntouchedVector<Block66>().swap(l.value);
    }
    for (Level& l : levels_) {
        for (std::vector<Six>* v : {&l.b, &l.y, &l.r, &l.z, &l.p, &l.q})
            v->assign(l.count, Six{});
        l.partial.assign(l.count / sumBlock + 1, 0.0);
    }
    levels_.front().bq.assign(levels_.front().count, Six{});
    makeSlots();
}

void CoarseLevels::makeSlots() {
    const size_t n = fineUp_.size(), count = levels_.front().count;
    const size_t blocks = (n + restrictBlock - 1) / restrictBlock;
    slotOf_.assign(n, -1);
    blockSlots_.assign(blocks + 1, 0);
    std::vector<int32_t> lastBlock(count, -1), current(count, -1), itemOfSlot;
    for (size_t b = 0; b < blocks; ++b) {
        blockSlots_[b] = int64_t(itemOfSlot.size());
        for (size_t i = b * restrictBlock, end = std::min(n, (b + 1) * restrictBlock); i < end; ++i) {
            const int32_t a = fineUp_[i];
            if (a < 0) continue;
            if (lastBlock[size_t(a)] != int32_t(b)) {
                lastBlock[size_t(a)] = int32_t(b);
                current[size_t(a)] = int32_t(itemOfSlot.size());
                itemOfSlot.push_back(a);
            }
            slotOf_[i] = current[size_t(a)];
        }
    }
    blockSlots_[blocks] = int64_t(itemOfSlot.size());
    slotStart_.assign(count + 1, 0);
    for (const int32_t a : itemOfSlot)
        ++slotStart_[size_t(a) + 1];
    for (size_t a = 0; a < count; ++a)
        slotStart_[a + 1] += slotStart_[a];
    slotList_.resize(itemOfSlot.size());
    std::vector<int64_t> next(slotStart_.begin(), slotStart_.end() - 1);
    for (size_t k = 0; k < itemOfSlot.size(); ++k)
        slotList_[size_t(next[size_t(itemOfSlot[k])]++)] = int32_t(k);
    slots_.assign(itemOfSlot.size(), SlotSums{});
}

size_t CoarseLevels::bytes() const {
    size_t b = fineUp_.capacity() * sizeof(int32_t) + fineOffset_.capacity() * sizeof(DVect3) + slotOf_.capacity() * 4 +
               blockSlots_.capacity() * 8 + slotStart_.capacity() * 8 + slotList_.capacity() * 4 +
               slots_.capacity() * sizeof(SlotSums);
    for (const Level& l : levels_)
        b += l.cell.capacity() * 4 + l.centre.capacity() * sizeof(DVect3) + l.free.capacity() +
             l.memberStart.capacity() * 8 + l.members.capacity() * 4 + l.up.capacity() * 4 +
             l.upOffset.capacity() * sizeof(DVect3) + l.rowStart.capacity() * 8 + l.column.capacity() * 4 +
             l.single.capacity() * sizeof(BlockF) + l.inverse.capacity() * sizeof(NodeBlock) +
             (6 * l.count + l.bq.size()) * sizeof(Six) + l.dense.capacity() * 8 + l.partial.capacity() * 8;
    return b;
}

// Sizes the rows of level l from each item's neighbour list (in item order,
// blocks of block items): rowStart as their running sum, then column and
// value of the total length.
template <class L, class Neighbours> void sizeRows(L& l, size_t count, size_t block, const Neighbours& neighbours) {
    runBlocks(count, block, [&](size_t from, size_t to) {
        std::vector<int32_t> list;
        for (size_t a = from; a < to; ++a) {
            neighbours(a, list);
            l.rowStart[a + 1] = int64_t(list.size());
        }
        return count;
    });
    for (size_t a = 0; a < count; ++a)
        l.rowStart[a + 1] += l.rowStart[a];
    l.column.resize(size_t(l.rowStart.back()));
    l.value.resize(size_t(l.rowStart.back()));
}

// Level 1's operator P^T K P: row by row, over the item's members in order
// and each member's terms in order, the member's rigid motions
// against its own and the other end's.
template <class Run> void CoarseLevels::assembleFine(const Fine& fine, const NodeRuns<Run>& runs, Level& l) {
    const size_t count = l.count;
    l.rowStart.assign(count + 1, 0);
    const size_t block = std::max(size_t(64), count / 256 + 1);
    auto neighbours = [&](size_t a, std::vector<int32_t>& list) {
        list.clear();
        list.push_back(int32_t(a));
        for (int64_t m = l.memberStart[a]; m < l.memberStart[a + 1]; ++m) {
            const size_t i = size_t(l.members[size_t(m)]);
            runs.forEach(i, [&](const Run& r, bool) {
                const int32_t b = fineUp_[size_t(r.other)];
                if (b >= 0) list.push_back(b);
            });
        }
        coarse::sortUnique(list);
    };
    sizeRows(l, count, block, neighbours);
    runBlocks(count, block, [&](size_t from, size_t to) {
        std::vector<int32_t> list;
        for (size_t a = from; a < to; ++a) {
            neighbours(a, list);
            const size_t row = size_t(l.rowStart[a]);
            std::copy(list.begin(), list.end(), l.column.begin() + int64_t(row));
            Block66* const values = l.value.data() + row;
            std::fill(values, values + list.size(), Block66{});
            const size_t self = coarse::columnOf(l.column.data(), row, row + list.size(), int32_t(a)) - row;
            for (int64_t m = l.memberStart[a]; m < l.memberStart[a + 1]; ++m) {
                const size_t i = size_t(l.members[size_t(m)]);
                runs.forEach(i, [&](const Run& r, bool end2) {
                    const size_t j = size_t(r.other);
                    const int32_t b = fineUp_[j];
                    // A rigid motion does not move a contact between two
                    // nodes of the item free on every axis.
                    if (b == int32_t(a) && fine.free[i] == allAxes && fine.free[j] == allAxes) return;
                    DVect3 g[6], wg[6];
                    coarse::rigidMotions(end2 ? r.arm2() : r.arm1(), end2, fine.free[i], fineOffset_[i], g);
                    coarse::forces(r, g, wg);
                    coarse::addProducts(values[self].a, g, wg);
                    if (b < 0) return;
                    coarse::rigidMotions(end2 ? r.arm1() : r.arm2(), !end2, fine.free[j], fineOffset_[j], wg);
                    coarse::forces(r, wg, wg);
                    coarse::addProducts(values[coarse::columnOf(l.column.data(), row, row + list.size(), b) - row].a, g,
                                        wg);
                });
            }
        }
        return count;
    });
}

// The next level's operator R^T A R from the finer level's rows, R the
// rigid motions of the finer items about the next level's centres.
void CoarseLevels::assemble(const Level& finer, Level& l) {
    const size_t count = l.count;
    l.rowStart.assign(count + 1, 0);
    auto neighbours = [&](size_t s, std::vector<int32_t>& list) {
        list.clear();
        for (int64_t m = l.memberStart[s]; m < l.memberStart[s + 1]; ++m) {
            const size_t a = size_t(l.members[size_t(m)]);
            for (int64_t e = finer.rowStart[a]; e < finer.rowStart[a + 1]; ++e)
                list.push_back(finer.up[size_t(finer.column[size_t(e)])]);
        }
        coarse::sortUnique(list);
    };
    // Some 16 items a block, fewer where that leaves less than two blocks
    // a participant (an item costs tens of microseconds).
    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    const size_t threads = pool ? size_t(pool->getNumberOfThreads()) + 1 : 1;
    const size_t block = std::max(size_t(1), std::min(std::max(size_t(16), count / 256 + 1), count / (2 * threads)));
    sizeRows(l, count, block, neighbours);
    runBlocks(count, block, [&](size_t from, size_t to) {
        std::vector<int32_t> list;
        for (size_t s = from; s < to; ++s) {
            neighbours(s, list);
            const size_t row = size_t(l.rowStart[s]);
            std::copy(list.begin(), list.end(), l.column.begin() + int64_t(row));
            Block66* const values = l.value.data() + row;
            std::fill(values, values + list.size(), Block66{});
            for (int64_t m = l.memberStart[s]; m < l.memberStart[s + 1]; ++m) {
                const size_t a = size_t(l.members[size_t(m)]);
                const DVect3& oa = finer.upOffset[a];
                for (int64_t e = finer.rowStart[a]; e < finer.rowStart[a + 1]; ++e) {
                    const size_t b = size_t(finer.column[size_t(e)]);
                    const DVect3& ob = finer.upOffset[b];
                    const double* const k = finer.value[size_t(e)].a;
                    // t = k R_b: a rotation of b moves it by e_c x ob too.
                    double t[36];
                    for (int r = 0; r < 6; ++r) {
                        for (int c = 0; c < 3; ++c)
                            t[r * 6 + c] = k[r * 6 + c];
                        for (int c = 0; c < 3; ++c) {
                            DVect3 u;
                            u[c] = 1.0;
                            const DVect3 v = u.cross(ob);
                            t[r * 6 + 3 + c] =
                                k[r * 6 + 3 + c] + k[r * 6] * v[0] + k[r * 6 + 1] * v[1] + k[r * 6 + 2] * v[2];
                        }
                    }
                    // R_a^T t: the moment about the next centre takes oa x the force.
                    double* const out =
                        values[coarse::columnOf(l.column.data(), row, row + list.size(), finer.up[b]) - row].a;
                    for (int c = 0; c < 6; ++c) {
                        const DVect3 f(t[c], t[6 + c], t[12 + c]);
                        const DVect3 mo = oa.cross(f);
                        for (int r = 0; r < 3; ++r) {
                            out[r * 6 + c] += t[r * 6 + c];
                            out[(3 + r) * 6 + c] += t[(3 + r) * 6 + c] + mo[r];
                        }
                    }
                }
            }
        }
        return count;
    });
}

// Each item's own block inverted over its axes with stiffness; the axes
// dropped take no part in the level's rows and columns.
void CoarseLevels::factorBlocks(Level& l) {
    const size_t count = l.count;
    std::vector<size_t> self(count);
    double mean[6] = {};
    for (size_t a = 0; a < count; ++a) {
        self[a] = coarse::columnOf(l.column.data(), size_t(l.rowStart[a]), size_t(l.rowStart[a + 1]), int32_t(a));
        for (int c = 0; c < 6; ++c)
            mean[c] += l.value[self[a]].a[c * 6 + c];
    }
    double small[6];
    for (int c = 0; c < 6; ++c)
        small[c] = 1e-10 * mean[c] / double(count);
    l.free.assign(count, FreeMask(63));
    l.inverse.resize(count);
    runBlocks(count, itemBlock(count), [&](size_t from, size_t to) {
        for (size_t a = from; a < to; ++a)
            coarse::invertDropping(l.value[self[a]].a, small, l.free[a], l.inverse[a].inverse);
        return count;
    });
    runBlocks(count, itemBlock(count), [&](size_t from, size_t to) {
        for (size_t a = from; a < to; ++a)
            for (int64_t e = l.rowStart[a]; e < l.rowStart[a + 1]; ++e) {
                const FreeMask fb = l.free[size_t(l.column[size_t(e)])];
                double* const k = l.value[size_t(e)].a;
                for (int r = 0; r < 6; ++r)
                    for (int c = 0; c < 6; ++c)
                        if (!(l.free[a] & FreeMask(1u << r)) || !(fb & FreeMask(1u << c))) k[r * 6 + c] = 0.0;
            }
        return count;
    });
}

// The last level's Cholesky factor, dense; an axis whose pivot falls below
// 1e-10 of its diagonal is dropped.
void CoarseLevels::factorDense(Level& l) {
    const size_t m = 6 * l.count;
    std::vector<double>& a = l.dense;
    a.assign(m * m, 0.0);
    for (size_t s = 0; s < l.count; ++s)
        for (int64_t e = l.rowStart[s]; e < l.rowStart[s + 1]; ++e) {
            const size_t t = size_t(l.column[size_t(e)]);
            for (int r = 0; r < 6; ++r)
                for (int c = 0; c < 6; ++c)
                    a[(6 * s + size_t(r)) * m + 6 * t + size_t(c)] = l.value[size_t(e)].a[r * 6 + c];
        }
    for (size_t c = 0; c < m; ++c) {
        const bool free = (l.free[c / 6] & FreeMask(1u << (c % 6))) != 0;
        const double diagonal = a[c * m + c];
        double d = diagonal;
        for (size_t k = 0; k < c; ++k)
            d -= a[c * m + k] * a[c * m + k];
        if (!free || !(d > 1e-10 * diagonal)) {
            l.free[c / 6] &= FreeMask(~(1u << (c % 6)));
            for (size_t k = 0; k < c; ++k)
                a[c * m + k] = 0.0;
            for (size_t r = c + 1; r < m; ++r)
                a[r * m + c] = 0.0;
            a[c * m + c] = 1.0;
            continue;
        }
        const double lc = std::sqrt(d);
        a[c * m + c] = lc;
        for (size_t r = c + 1; r < m; ++r) {
            double s = a[r * m + c];
            for (size_t k = 0; k < c; ++k)
                s -= a[r * m + k] * a[c * m + k];
            a[r * m + c] = s / lc;
        }
    }
}

void CoarseLevels::solveDense(Level& l) {
    const size_t m = 6 * l.count;
    const std::vector<double>& a = l.dense;
    std::vector<double> v(m);
    for (size_t c = 0; c < m; ++c)
        v[c] = (l.free[c / 6] & FreeMask(1u << (c % 6))) ? l.b[c / 6].v[c % 6] : 0.0;
    for (size_t r = 0; r < m; ++r) {
        double s = v[r];
        for (size_t k = 0; k < r; ++k)
            s -= a[r * m + k] * v[k];
        v[r] = s / a[r * m + r];
    }
    for (size_t r = m; r-- > 0;) {
        double s = v[r];
        for (size_t k = r + 1; k < m; ++k)
            s -= a[k * m + r] * v[k];
        v[r] = s / a[r * m + r];
    }
    for (size_t c = 0; c < m; ++c)
        l.y[c / 6].v[c % 6] = (l.free[c / 6] & FreeMask(1u << (c % 6))) ? v[c] : 0.0;
}

void CoarseLevels::multiply(Level& l, const std::vector<Six>& x, std::vector<Six>& y) {
    runBlocks(l.count, productBlock(l), [&](size_t from, size_t to) {
        for (size_t a = from; a < to; ++a) {
            // Two rows at a time.
            Lanes s[3] = {};
            for (int64_t e = l.rowStart[a]; e < l.rowStart[a + 1]; ++e) {
                const float* const k = l.single[size_t(e)].a;
                const double* const v = x[size_t(l.column[size_t(e)])].v;
#pragma GCC unroll 3
                for (int r = 0; r < 6; r += 2) {
                    const float* const k0 = k + r * 6;
                    const float* const k1 = k0 + 6;
                    Lanes t = lanes(double(k0[0]), double(k1[0])) * v[0];
#pragma GCC unroll 5
                    for (int c = 1; c < 6; ++c)
                        t += lanes(double(k0[c]), double(k1[c])) * v[c];
                    s[r / 2] += t;
                }
            }
            for (int r = 0; r < 6; ++r)
                y[a].v[r] = s[r / 2][r % 2];
        }
        return l.count;
    });
}

double CoarseLevels::dot(Level& l, const std::vector<Six>& a, const std::vector<Six>& b) {
    const size_t blocks = (l.count + sumBlock - 1) / sumBlock;
    runBlocks(blocks, (lightBlock(l.count) + sumBlock - 1) / sumBlock, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            double s = 0.0;
            for (size_t i = k * sumBlock, end = std::min(l.count, i + sumBlock); i < end; ++i)
                for (int c = 0; c < 6; ++c)
                    s += a[i].v[c] * b[i].v[c];
            l.partial[k] = s;
        }
        return blocks;
    });
    double s = 0.0;
    for (size_t k = 0; k < blocks; ++k)
        s += l.partial[k];
    return s;
}

// z = D^-1 r + P y at level k, y the next level's approximate solve for
// the restricted r.
void CoarseLevels::precondition(size_t k) {
    Level& l = levels_[k];
    Level& next = levels_[k + 1];
    runBlocks(next.count, heavyBlock(next.count), [&](size_t from, size_t to) {
        for (size_t s = from; s < to; ++s) {
            double sum[6] = {};
            for (int64_t m = next.memberStart[s]; m < next.memberStart[s + 1]; ++m) {
                const size_t a = size_t(next.members[size_t(m)]);
                const double* const v = l.r[a].v;
                const DVect3 f(v[0], v[1], v[2]);
                const DVect3 arm = l.upOffset[a].cross(f);
                for (int c = 0; c < 3; ++c) {
                    sum[c] += v[c];
                    sum[3 + c] += v[3 + c] + arm[c];
                }
            }
            for (int c = 0; c < 6; ++c)
                next.b[s].v[c] = (next.free[s] & FreeMask(1u << c)) ? sum[c] : 0.0;
        }
        return next.count;
    });
    solve(k + 1);
    runBlocks(l.count, heavyBlock(l.count), [&](size_t from, size_t to) {
        for (size_t a = from; a < to; ++a) {
            const double* const inv = l.inverse[a].inverse;
            const double* const v = l.r[a].v;
            double out[6];
            for (int r = 0; r < 6; ++r) {
                double s = 0.0;
                for (int c = 0; c < 6; ++c)
                    s += inv[NodeBlock::at(r, c)] * v[c];
                out[r] = s;
            }
            const int32_t up = l.up[a];
            if (up >= 0) {
                const double* const y = next.y[size_t(up)].v;
                const DVect3 w(y[3], y[4], y[5]);
                const DVect3 u = DVect3(y[0], y[1], y[2]) + w.cross(l.upOffset[a]);
                for (int c = 0; c < 3; ++c) {
                    out[c] += u[c];
                    out[3 + c] += w[c];
                }
            }
            for (int c = 0; c < 6; ++c)
                l.z[a].v[c] = (l.free[a] & FreeMask(1u << c)) ? out[c] : 0.0;
        }
        return l.count;
    });
}

// y for b at level k: innerIterations of flexible conjugate gradients from
// zero, the last level by its factor.
void CoarseLevels::solve(size_t k) {
    Level& l = levels_[k];
    if (k + 1 == levels_.size()) {
        solveDense(l);
        return;
    }
    const size_t count = l.count;
    runBlocks(count, lightBlock(count), [&](size_t from, size_t to) {
        for (size_t a = from; a < to; ++a) {
            l.y[a] = Six{};
            l.r[a] = l.b[a];
        }
        return count;
    });
    precondition(k);
    std::copy(l.z.begin(), l.z.end(), l.p.begin());
    double rz = dot(l, l.r, l.z);
    for (int it = 0; it < innerIterations; ++it) {
        multiply(l, l.p, l.q);
        const double pq = dot(l, l.p, l.q);
        if (!(pq > 0.0)) break;
        const double alpha = rz / pq;
        runBlocks(count, lightBlock(count), [&](size_t from, size_t to) {
            for (size_t a = from; a < to; ++a)
                for (int c = 0; c < 6; ++c) {
                    l.y[a].v[c] += alpha * l.p[a].v[c];
                    l.r[a].v[c] -= alpha * l.q[a].v[c];
                }
            return count;
        });
        if (it + 1 == innerIterations) break;
        precondition(k);
        const double zq = dot(l, l.z, l.q);
        const double rzNext = dot(l, l.r, l.z);
        const double beta = -alpha * zq / rz;
        rz = rzNext;
        runBlocks(count, lightBlock(count), [&](size_t from, size_t to) {
            for (size_t a = from; a < to; ++a)
                for (int c = 0; c < 6; ++c)
                    l.p[a].v[c] = l.z[a].v[c] + beta * l.p[a].v[c];
            return count;
        });
    }
}

class Balance {
public:
    // The free axes and weights on the worker pool, node by node; the
    // corrected springs follow with collectTerms, where there is a force to
    // balance. A null node gives the serial error, of the lowest one.
    explicit Balance(const Lattice& lattice, const Global& model) : lattice_(lattice) {
        const size_t n = size_t(lattice.nodeCount());
        spin_ = lattice.runSettings().spin;
        free_.assign(n, 0);
        const int32_t looseCriterion = model.mechanics().looseNodeCriterion;
        std::atomic<bool> heldAlongZ{false};
        const NodeArray& nodes = lattice.nodeArray();
        const size_t nodeBlock = blockFor(n);
        const size_t badNode = runBlocks(n, nodeBlock, [&](size_t from, size_t to) {
            bool held = false;
            for (size_t i = from; i < to; ++i) {
                const Node* node = nodes[i];
                if (!node) return i;
                if (node->state() & leftInPlace) continue;
                free_[i] = freeAxes(*node, looseCriterion);
                held |= (node->state() & fixedAxis[2]) != 0;
            }
            if (held) heldAlongZ.store(true, std::memory_order_relaxed);
            return n;
        });
        if (badNode < n) lattice.nodeAt(int64_t(badNode)); // raises the serial error
        measured_ = free_;
        // The weight of the next steps (the law of motion's preload), where
        // something can carry it.
        assignOnPool(nodeWeight_, n, 0.0);
        const double g = model.mechanics().gravity;
        const auto& materials = lattice.runSettings().materials;
        if (g != 0.0 && heldAlongZ.load() && !model.calibration().calibrationMode)
            runBlocks(n, nodeBlock, [&](size_t from, size_t to) {
                for (size_t i = from; i < to; ++i) {
                    const Node& node = *nodes[i];
                    const int32_t m = node.material();
                    if (m < 0 || size_t(m) >= materials.size()) continue;
                    const double sf = node.sizeFactor();
                    nodeWeight_[i] = -g * materials[size_t(m)].mass * sf * sf * sf;
                }
                return n;
            });
    }

    // The sums of the springs' forces and the weights at the free axes of
    // the law of motion. Every node sums its springs in spring order (end 1
    // takes -F, end 2 F) and the mean force is added up in spring order:
    // in one pass over the springs on few threads, else gathered node by
    // node on the worker pool, with the same bits.
    void residual(Sums& r, InitialForceBalance::Imbalance* imbalance) const {
        const size_t n = measured_.size();
        r.reset(n);
        morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
        const uint32_t participants = pool ? pool->getNumberOfThreads() + 1 : 1;
        double forceSum = 0.0;
        int64_t forces = 0;
        if (participants >= gatherFromParticipants)
            gatherSpringSums(r, forceSum, forces);
        else
            addSpringSums(r, forceSum, forces);
        const size_t nodeBlock = blockFor(n);
        runBlocks(n, nodeBlock, [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                r.force(i).z() += nodeWeight_[i];
                mask(r.force(i), r.moment(i), measured_[i]);
            }
            return n;
        });
        if (!imbalance) return;
        *imbalance = InitialForceBalance::Imbalance();
        imbalance->typicalForce = forces > 0 ? forceSum / double(forces) : 0.0;
        // The largest force and its node (the first of equal ones), the
        // largest moment: per block, then over the blocks in order.
        struct Largest {
            double force = 0.0, moment = 0.0;
            int64_t node = -1;
        };
        std::vector<Largest> largest(n / nodeBlock + 1);
        runBlocks(n, nodeBlock, [&](size_t from, size_t to) {
            Largest& l = largest[from / nodeBlock];
            for (size_t i = from; i < to; ++i) {
                const double f = r.force(i).mag();
                if (f > l.force) {
                    l.force = f;
                    l.node = int64_t(i);
                }
                l.moment = std::max(l.moment, r.moment(i).mag());
            }
            return n;
        });
        for (const Largest& l : largest) {
            if (l.force > imbalance->force) {
                imbalance->force = l.force;
                imbalance->node = l.node;
            }
            imbalance->moment = std::max(imbalance->moment, l.moment);
        }
    }

    // The spring sums in one pass over the springs; the magnitudes summed
    // in blocks of magnitudeBlock springs, the blocks' sums in order.
    void addSpringSums(Sums& r, double& forceSum, int64_t& forces) const {
        const size_t n = measured_.size();
        const SpringList& springs = lattice_.springs();
        double blockSum = 0.0;
        for (size_t k = 0; k < springs.size(); ++k) {
            if (k % magnitudeBlock == 0) {
                forceSum += blockSum;
                blockSum = 0.0;
            }
            const SpringML* s = springs[k];
            if (!s || s->hasFlag(appliesNoForce)) continue;
            const size_t e1 = size_t(s->end1()), e2 = size_t(s->end2());
            if (e1 >= n || e2 >= n) lattice_.nodeAt(e1 >= n ? s->end1() : s->end2()); // raises the range error
            const DVect3& F = s->normalForceRef();
            r.force(e1) -= F;
            r.force(e2) += F;
            if (spin_) {
                const Arms a =
                    armsOf(*s, lattice_.nodeAt(s->end1()).pos(), lattice_.nodeAt(s->end2()).pos(), hasFacet(*s));
                r.moment(e1) += a.arm1.cross(F);
                r.moment(e2) += a.arm2.cross(F);
            }
            blockSum += F.mag();
            ++forces;
        }
        forceSum += blockSum;
    }

    // The same sums gathered node by node over the node's springs in
    // spring order, on the worker pool.
    void gatherSpringSums(Sums& r, double& forceSum, int64_t& forces) const {
        const size_t n = measured_.size();
        const SpringList& springs = lattice_.springs();
        const size_t count = springs.size();
        // Entries 2 k (end 1) and 2 k + 1 (end 2) of every node, sorted.
        UntouchedVector<int64_t> offsets;
        UntouchedVector<uint32_t> entries;
        const size_t bad = nodeEntries(
            count, n,
            [&](size_t k, int64_t& e1, int64_t& e2) {
                const SpringML* s = springs[k];
                if (!s || s->hasFlag(appliesNoForce)) return Ends::skip;
                e1 = s->end1();
                e2 = s->end2();
                return size_t(e1) >= n || size_t(e2) >= n ? Ends::outside : Ends::take;
            },
            offsets, entries);
        if (bad < count) {
            const SpringML& s = *springs[bad];
            lattice_.nodeAt(size_t(s.end1()) >= n ? s.end1() : s.end2()); // raises the range error
        }
        runBlocks(n, nodeTermBlock(n), [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                DVect3& f = r.force(i);
                DVect3& m = r.moment(i);
                for (int64_t e = offsets[i]; e < offsets[i + 1]; ++e) {
                    const uint32_t entry = entries[size_t(e)];
                    const SpringML& s = *springs[entry >> 1];
                    const DVect3& F = s.normalForceRef();
                    if (entry & 1u)
                        f += F;
                    else
                        f -= F;
                    if (spin_) {
                        const Arms a =
                            armsOf(s, lattice_.nodeAt(s.end1()).pos(), lattice_.nodeAt(s.end2()).pos(), hasFacet(s));
                        m += ((entry & 1u) ? a.arm2 : a.arm1).cross(F);
                    }
                }
            }
            return n;
        });
        // The magnitudes as addSpringSums adds them.
        const size_t blocks = (count + magnitudeBlock - 1) / magnitudeBlock;
        std::vector<double> partial(blocks, 0.0);
        runBlocks(blocks, std::max(size_t(1), blockFor(count) / magnitudeBlock), [&](size_t from, size_t to) {
            for (size_t b = from; b < to; ++b) {
                double sum = 0.0;
                for (size_t k = b * magnitudeBlock, end = std::min(count, k + magnitudeBlock); k < end; ++k) {
                    const SpringML* s = springs[k];
                    if (s && !s->hasFlag(appliesNoForce)) sum += s->normalForceRef().mag();
                }
                partial[b] = sum;
            }
            return blocks;
        });
        for (const double f : partial)
            forceSum += f;
        // Every spring that applies a force has its two entries.
        forces += int64_t(entries.size() / 2);
        freeOnPool(offsets, entries);
    }

    // Solves K x = r (r is used up) and adds dF = W d(x) to the corrected
    // springs; returns the iterations taken, negative when the solve did not
    // converge.
    int64_t solve(Lattice& lattice, Sums& r, double typicalForce, double resolution, bool withCoarseLevels) {
        const size_t n = free_.size();
        const double fTolerance = forceTolerance * typicalForce;
        const double mTolerance = fTolerance * resolution;
        makeRuns();
        if (symmetricArms_)
            diagonal(NodeRuns<SymmetricRun>{symmetricRuns_.data(), first_.data(), offsets_.data()});
        else
            diagonal(NodeRuns<GeneralRun>{generalRuns_.data(), first_.data(), offsets_.data()});
        // Node by node on the worker pool; the dot products are summed from
        // per-node terms in node order, the bits of a serial sum.
        const size_t block = nodeTermBlock(n);
        auto overNodes = [&](auto&& body) {
            runBlocks(n, block, [&](size_t from, size_t to) {
                for (size_t i = from; i < to; ++i)
                    body(i);
                return n;
            });
        };
        // The coarse levels, over the nodes' free axes (their set-up's
        // buffers freed before the solve's are made).
        CoarseLevels coarse;
        if (withCoarseLevels) {
            const CoarseLevels::Fine fine{n, free_.data(), &lattice_, resolution};
            if (symmetricArms_)
                coarse.build(fine, NodeRuns<SymmetricRun>{symmetricRuns_.data(), first_.data(), offsets_.data()});
            else
                coarse.build(fine, NodeRuns<GeneralRun>{generalRuns_.data(), first_.data(), offsets_.data()});
        }
        coarseBytes_ = coarse.bytes();
        // Whether a node's residual exceeds the tolerance: noted once per
        // block, so that the threads do not write one flag node by node.
        // With chains, the block's terms are added to both sums: in blocks
        // of fewer nodes, so that the chains start early in the pass.
        std::atomic<bool> exceeded{false};
        Sums x, z, p, q;
        morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
        // Whole blocks of the restriction, so that it runs in the pass.
        constexpr size_t rb = CoarseLevels::restrictBlock;
        const size_t chainBlock =
            (std::max(rb, n / (16 * (pool ? size_t(pool->getNumberOfThreads()) + 1 : 1))) + rb - 1) / rb * rb;
        auto overNodesNotingExceeded = [&](ChainedSum* chain, ChainedSum* second, auto&& body) {
            runBlocks(n, chain ? chainBlock : block, [&](size_t from, size_t to) {
                bool over = false;
                for (size_t i = from; i < to; ++i) {
                    body(i);
                    over |= r.force(i).mag() > fTolerance || r.moment(i).mag() > mTolerance;
                }
                if (over) exceeded.store(true, std::memory_order_relaxed);
                if (!coarse.empty()) coarse.restrictNodes(from, to, r, q);
                if (chain) {
                    chain->done(from, to);
                    second->done(from, to);
                }
                return n;
            });
        };
        // The vectors' pages first touched on the worker pool: every value
        // is written before it is read. z holds B^-1 r, the node blocks'
        // part of the preconditioned residual; the coarse part P y is added
        // where the search direction is made.
        x.size(n);
        z.size(n);
        p.size(n);
        q.size(n);
        UntouchedVector<double> rzTerm(n), rrTerm(n), pqTerm(n), zqTerm(n);
        ChainedSum pqSum(pqTerm.data(), nullptr, n), rrSum(rrTerm.data(), rzTerm.data(), n),
            zqSum(zqTerm.data(), nullptr, n);
        // The terms of r . r, z . r and z . q in node order, in the pass that
        // makes the residual: the coarse part adds y . P^T r and y . P^T q.
        auto nodeBlocks = [&](size_t i) {
            rrTerm[i] = dotTerm(r, r, i);
            precondition(r, z, i);
            rzTerm[i] = dotTerm(r, z, i);
            zqTerm[i] = dotTerm(z, q, i);
        };
        // The coarse correction y for the restricted r: returns y . P^T r
        // and sets yq = y . P^T q.
        auto coarseCorrection = [&](double& yq) {
            yq = 0.0;
            if (coarse.empty()) return 0.0;
            coarse.finishRestriction();
            coarse.solveCoarse();
            return coarse.correctionDot(yq);
        };
        // p = B^-1 r + P y + beta p.
        auto direction = [&](double beta) {
            overNodes([&](size_t i) {
                DVect3 f = z.force(i) + p.force(i) * beta, m = z.moment(i) + p.moment(i) * beta;
                if (!coarse.empty()) coarse.addCorrection(i, free_[i], f, m);
                p.force(i) = f;
                p.moment(i) = m;
            });
        };
        rrSum.restart();
        zqSum.restart();
        overNodesNotingExceeded(&rrSum, &zqSum, [&](size_t i) {
            mask(r.force(i), r.moment(i), free_[i]);
            x.force(i) = DVect3();
            x.moment(i) = DVect3();
            q.force(i) = DVect3();
            q.moment(i) = DVect3();
            p.force(i) = DVect3();
            p.moment(i) = DVect3();
            pqTerm[i] = 0.0;
            nodeBlocks(i);
        });
        double rz = 0.0;
        const double r0Norm = std::sqrt(rrSum.finish(&rz));
        int64_t it = 0;
        bool done = r0Norm == 0.0 || !exceeded.load();
        if (!done) {
            double yq = 0.0;
            rz += coarseCorrection(yq);
            direction(0.0);
        }
        // Flexible conjugate gradients: beta = z' . (r' - r) / z . r, as
        // the coarse correction varies with r.
        while (!done && it < InitialForceBalance::maxIterations) {
            ++it;
            pqSum.restart();
            apply(p, q, pqTerm.data(), &pqSum);
            const double pq = pqSum.finish();
            if (!(pq > 0.0)) break;
            const double alpha = rz / pq;
            exceeded.store(false);
            rrSum.restart();
            zqSum.restart();
            overNodesNotingExceeded(&rrSum, &zqSum, [&](size_t i) {
                x.force(i) += p.force(i) * alpha;
                x.moment(i) += p.moment(i) * alpha;
                r.force(i) += q.force(i) * -alpha;
                r.moment(i) += q.moment(i) * -alpha;
                nodeBlocks(i);
            });
            if (!exceeded.load()) {
                done = true;
                break;
            }
            double rzNext = 0.0;
            const double rr = rrSum.finish(&rzNext);
            done = std::sqrt(rr) <= relativeTolerance * r0Norm;
            if (done) break;
            double zq = zqSum.finish(), yq = 0.0;
            rzNext += coarseCorrection(yq);
            zq += yq;
            const double beta = -alpha * zq / rz;
            rz = rzNext;
            direction(beta);
        }
        // Only x and the runs are left to read: the rest goes before the
        // correction keeps the forces it changes.
        freeOnPool(z.v, p.v, q.v, rzTerm, rrTerm, pqTerm, zqTerm);
        coarse = CoarseLevels();
        SpringList& springs = lattice.springs();
        kept_.clear();
        kept_.resize(termCount_);
        if (symmetricArms_)
            correct(springs, x, symmetricRuns_);
        else
            correct(springs, x, generalRuns_);
        freeOnPool(symmetricRuns_, generalRuns_);
        freeOnPool(x.v);
        return done ? it : -it;
    }

    // Frees the buffers of the solve; the law of motion's axes and weights
    // stay for further residuals.
    // Takes back the corrections of the last solve: a solve that diverged
    // (a part of the model held by no spring, say) leaves the forces as
    // they were rather than far worse.
    void undoCorrections(SpringList& springs) {
        runBlocks(kept_.size(), blockFor(kept_.size()), [&](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k)
                springs[size_t(springOf_[k])]->normalForceRef() = kept_[k];
            return kept_.size();
        });
    }

    void releaseCorrections() { freeOnPool(springOf_, kept_); }

    void releaseSolve() { freeOnPool(free_, terms_, first_, offsets_, entries_, blocks_); }

    int64_t correctedCount() const { return int64_t(termCount_); }
    size_t coarseBytes() const { return coarseBytes_; }

    // The terms and the lists of them at every node, on the worker pool:
    // the springs that take a term are marked (the lowest failing one
    // raises its error), their terms ordered by the node at end 1 and, at a
    // node, by spring (counted per node, placed, each node's run sorted),
    // then made; the node lists are sorted. All as a serial pass makes it,
    // and the product reads the terms and their first ends in memory order.
    void collectTerms(const Global& model) {
        if (lattice_.nodeCount() > int64_t(INT32_MAX))
            throw Exception("Initial force balance: %1 nodes are too many for its spring terms", lattice_.nodeCount());
        const SpringList& springs = lattice_.springs();
        if (springs.size() > size_t(UINT32_MAX))
            throw Exception("Initial force balance: %1 springs are too many for its spring terms",
                            int64_t(springs.size()));
        const size_t count = springs.size(), n = free_.size();
        const size_t block = blockFor(count);
        UntouchedVector<int64_t>& start = first_;
        UntouchedVector<int64_t> next;
        assignOnPool(start, n + 1, int64_t(0));
        UntouchedVector<uint8_t> taken(count); // written whole by the first pass
        const size_t bad = runBlocks(count, block, [&](size_t from, size_t to) {
            size_t k = from;
            try {
                Term t;
                for (; k < to; ++k) {
                    taken[k] = termOf(springs[k], model, t) ? 1 : 0;
                    if (taken[k]) __atomic_fetch_add(&start[size_t(t.end1) + 1], 1, __ATOMIC_RELAXED);
                }
            } catch (...) {
                return k;
            }
            return count;
        });
        if (bad < count) {
            Term t;
            termOf(springs[bad], model, t); // raises the serial error
        }
        for (size_t i = 0; i < n; ++i)
            start[i + 1] += start[i];
        const int64_t termCount = start[n];
        if (termCount > int64_t(INT32_MAX))
            throw Exception("Initial force balance: %1 springs are too many for its node lists", termCount);
        // springOf_ and terms_ are written whole below.
        springOf_.clear();
        springOf_.resize(size_t(termCount));
        next.resize(n);
        runBlocks(n, blockFor(n), [&](size_t from, size_t to) {
            std::copy(start.begin() + int64_t(from), start.begin() + int64_t(to), next.begin() + int64_t(from));
            return n;
        });
        runBlocks(count, block, [&](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k)
                if (taken[k])
                    springOf_[size_t(__atomic_fetch_add(&next[size_t(springs[k]->end1())], 1, __ATOMIC_RELAXED))] =
                        uint32_t(k);
            return count;
        });
        runBlocks(n, blockFor(n), [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i)
                std::sort(springOf_.begin() + start[i], springOf_.begin() + start[i + 1]);
            return n;
        });
        freeOnPool(next, taken);
        terms_.clear();
        terms_.resize(size_t(termCount));
        std::atomic<bool> asymmetric{false};
        runBlocks(size_t(termCount), blockFor(size_t(termCount)), [&](size_t from, size_t to) {
            bool differ = false;
            for (size_t k = from; k < to; ++k) {
                termOf(springs[size_t(springOf_[k])], model, terms_[k]);
                differ |= terms_[k].arms.arm1 != terms_[k].arms.arm2;
            }
            if (differ) asymmetric.store(true, std::memory_order_relaxed);
            return size_t(termCount);
        });
        symmetricArms_ = !asymmetric.load();
        termCount_ = size_t(termCount);

        // Entries offsets_[i] .. offsets_[i + 1]: 2 k + 1 for each term k
        // with node i at end 2, in order (its terms as end 1 are the run
        // first_[i] .. first_[i + 1]).
        nodeEntries(
            terms_.size(), free_.size(),
            [&](size_t k, int64_t& e1, int64_t& e2) {
                e1 = terms_[k].end1;
                e2 = terms_[k].end2;
                return Ends::take;
            },
            offsets_, entries_, true);
    }

private:
    static void mask(DVect3& f, DVect3& m, FreeMask free) {
        for (int a = 0; a < 3; ++a) {
            if (!(free & translation(a))) f[a] = 0.0;
            if (!(free & rotation(a))) m[a] = 0.0;
        }
    }

    FreeMask freeAxes(const Node& node, int32_t looseCriterion) const {
        const uint64_t s = node.state();
        FreeMask m = 0;
        for (int a = 0; a < 3; ++a)
            if (!(s & fixedAxis[a])) m |= translation(a);
        // The law of motion holds the rotation of a loose node.
        if (spin_ && node.connectionCount() > looseCriterion) m |= rotation(0) | rotation(1) | rotation(2);
        return m;
    }

    // The term of spring s, false when it corrects nothing: an intact
    // spring without joint, flat joint or spring model that applies a
    // force, of nonzero length and weight.
    bool termOf(const SpringML* s, const Global& model, Term& t) const {
        if (!s || s->hasFlag(appliesNoForce | Spring::SUB_LATTICE) || s->getBrokenState() != 0) return false;
        if (s->kindMask() & (SpringStore::Joint | SpringStore::FlatJoint | SpringStore::Model)) return false;
        t.end1 = int32_t(s->end1());
        t.end2 = int32_t(s->end2());
        const Node& a = lattice_.nodeAt(s->end1());
        const Node& b = lattice_.nodeAt(s->end2());
        const DVect3 d = a.pos() - b.pos();
        const double length = d.mag();
        if (!(length > 0.0)) return false;
        const bool facet = hasFacet(*s);
        const double area =
            facet ? s->area_ : Spring::latticeContactArea(model, 0.5 * (a.sizeFactor() + b.sizeFactor()), length);
        t.arms = armsOf(*s, a.pos(), b.pos(), facet);
        t.inverseLength = float(1.0 / length);
        t.weight = float(area / length);
        return t.weight > 0.0f;
    }

    // Each node's run of terms (NodeRuns), in node order: node i's terms as
    // end 1 in order, then those as end 2 (runStart(i) .. runStart(i + 1));
    // the terms and the lists of end 2 are freed, since the node blocks, the
    // coarse levels, the product and the correction read the runs.
    size_t runStart(size_t i) const { return size_t(first_[i] + offsets_[i]); }
    void makeRuns() {
        if (symmetricArms_)
            fillRuns(symmetricRuns_);
        else
            fillRuns(generalRuns_);
        freeOnPool(terms_, entries_);
    }
    template <class Run> void fillRuns(UntouchedVector<Run>& runs) {
        const size_t n = free_.size();
        runs.clear();
        runs.resize(runStart(n)); // written whole below
        runBlocks(n, nodeTermBlock(n), [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                Run* r = runs.data() + runStart(i);
                for (int64_t k = first_[i]; k < first_[i + 1]; ++k)
                    (r++)->take(terms_[size_t(k)], terms_[size_t(k)].end2);
                for (int64_t e = offsets_[i]; e < offsets_[i + 1]; ++e) {
                    const Term& t = terms_[entries_[size_t(e)] >> 1];
                    (r++)->take(t, t.end1);
                }
            }
            return n;
        });
    }

    // y = K x on the free axes, node by node on the worker pool, each node
    // over its run: its terms as end 1 (W d of the contact motion d = x_1 -
    // x_2 - (w_1 x arm1 + w_2 x arm2), dF and -arm1 x dF), then those as
    // end 2 (-dF and -arm2 x dF), each term's force made at both its ends
    // by the same operations. A node sums its terms in the same order
    // whatever the blocks: the result does not depend on the number of
    // threads.
    void apply(const Sums& x, Sums& y, double* xyTerm, ChainedSum* xySum) {
        using yes = std::true_type;
        using no = std::false_type;
        if (symmetricArms_) {
            if (spin_)
                applyRuns(symmetricRuns_, yes(), x, y, xyTerm, xySum);
            else
                applyRuns(symmetricRuns_, no(), x, y, xyTerm, xySum);
        } else if (spin_)
            applyRuns(generalRuns_, yes(), x, y, xyTerm, xySum);
        else
            applyRuns(generalRuns_, no(), x, y, xyTerm, xySum);
    }
    template <class Run, class Spin>
    void applyRuns(const UntouchedVector<Run>& runs, Spin, const Sums& x, Sums& y, double* xyTerm,
                   ChainedSum* xySum) const {
        constexpr bool spin = Spin::value;
        const size_t n = free_.size(), count = runs.size();
        const Run* const run = runs.data();
        const int64_t* const first = first_.data();
        const int64_t* const offsets = offsets_.data();
        runBlocks(n, nodeTermBlock(n), [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                const DVect3 u = x.force(i), w = x.moment(i);
                DVect3 f, m;
                const size_t start = size_t(first[i] + offsets[i]);
                const size_t middle = start + size_t(first[i + 1] - first[i]);
                const size_t end = size_t(first[i + 1] + offsets[i + 1]);
                runTerms<false, spin>(run, start, middle, count, x, u, w, f, m);
                runTerms<true, spin>(run, middle, end, count, x, u, w, f, m);
                mask(f, m, free_[i]);
                y.force(i) = f;
                y.moment(i) = m;
                xyTerm[i] = dotTerm(x, y, i);
            }
            xySum->done(from, to);
            return n;
        });
    }
    // Node i's terms from .. to of its run, as end 1 (dF and -arm1 x dF) or
    // end 2 (-dF and -arm2 x dF), added in order to its sums f and m; u and
    // w its translation and rotation. Two terms at once, their forces then
    // added one after the other.
    template <bool End2, bool spin, class Run>
    void runTerms(const Run* run, size_t from, size_t to, size_t count, const Sums& x, const DVect3& u, const DVect3& w,
                  DVect3& f, DVect3& m) const {
        size_t k = from;
        const Pair3 u2(u, u), w2(w, w);
        for (; k + 1 < to; k += 2) {
            if (k + termsAhead + 1 < count) {
                prefetchNode(size_t(run[k + termsAhead].other), x);
                prefetchNode(size_t(run[k + termsAhead + 1].other), x);
            }
            if (k + 2 * termsAhead < count) __builtin_prefetch(&run[k + 2 * termsAhead]);
            const Run &r0 = run[k], &r1 = run[k + 1];
            const size_t j0 = size_t(r0.other), j1 = size_t(r1.other);
            const Pair3 uj(x.force(j0), x.force(j1)), wj(x.moment(j0), x.moment(j1));
            const Pair3 arm1(r0.arm1(), r1.arm1()), arm2(r0.arm2(), r1.arm2());
            const Pair3 d = End2 ? contactMotion(spin, uj, wj, u2, w2, arm1, arm2)
                                 : contactMotion(spin, u2, w2, uj, wj, arm1, arm2);
            const Pair3 df = contactForceOf(arm1, arm2, lanes(double(r0.inverseLength), double(r1.inverseLength)),
                                            lanes(double(r0.weight), double(r1.weight)), d);
            if (End2) {
                f -= df.lane(0);
                f -= df.lane(1);
            } else {
                f += df.lane(0);
                f += df.lane(1);
            }
            if (spin) {
                const Pair3 c = (End2 ? arm2 : arm1).cross(df);
                m -= c.lane(0);
                m -= c.lane(1);
            }
        }
        if (k < to) {
            const Run& r = run[k];
            const size_t j = size_t(r.other);
            const DVect3 df = End2
                                  ? runForce(r, contactMotion(spin, x.force(j), x.moment(j), u, w, r.arm1(), r.arm2()))
                                  : runForce(r, contactMotion(spin, u, w, x.force(j), x.moment(j), r.arm1(), r.arm2()));
            if (End2)
                f -= df;
            else
                f += df;
            if (spin) m -= (End2 ? r.arm2() : r.arm1()).cross(df);
        }
    }
    // The motion of a node termsAhead runs on: the product reads the other
    // ends out of memory order (and the runs, 2 termsAhead on, in order).
    static constexpr size_t termsAhead = 24;
    void prefetchNode(size_t i, const Sums& x) const {
        // A node's pair spans one or two cache lines: its first and last byte.
        __builtin_prefetch(&x.force(i).x());
        __builtin_prefetch(spin_ ? &x.moment(i).z() : &x.force(i).z());
    }

    // The correction dF = W d(x) added to every corrected spring, node by
    // node over its terms as end 1, the force before it kept.
    template <class Run> void correct(SpringList& springs, const Sums& x, const UntouchedVector<Run>& runs) {
        const size_t n = free_.size();
        runBlocks(n, nodeTermBlock(n), [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                const Run* r = runs.data() + runStart(i);
                for (int64_t k = first_[i]; k < first_[i + 1]; ++k, ++r) {
                    const size_t j = size_t(r->other);
                    const DVect3 d =
                        contactMotion(spin_, x.force(i), x.moment(i), x.force(j), x.moment(j), r->arm1(), r->arm2());
                    DVect3& force = springs[size_t(springOf_[size_t(k)])]->normalForceRef();
                    kept_[size_t(k)] = force;
                    force += runForce(*r, d);
                }
            }
            return n;
        });
    }

    // The diagonal of K and each node's block of it; a free axis without
    // stiffness is held. Node by
    // node on the worker pool over the node's terms in order, end 1
    // before end 2: the sums of a serial pass over the terms.
    template <class Run> void diagonal(const NodeRuns<Run>& runs) {
        const size_t n = free_.size();
        blocks_.clear();
        blocks_.resize(n);
        runBlocks(n, nodeTermBlock(n), [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                DVect3 df, dm;
                double k[NodeBlock::size] = {};
                runs.forEach(i, [&](const Run& t, bool end2) {
                    const DVect3& arm = end2 ? t.arm2() : t.arm1();
                    // The contact motion of a unit motion along axis c of the
                    // node, up to a sign common to the six (which the block
                    // does not see): e_c for a translation, arm1 x e_c for a
                    // rotation of end 1 and e_c x arm2 for one of end 2.
                    DVect3 motion[6];
                    for (int a = 0; a < 3; ++a) {
                        motion[a][a] = 1.0;
                        if (spin_) {
                            DVect3 u;
                            u[a] = 1.0;
                            motion[3 + a] = end2 ? u.cross(arm) : arm.cross(u);
                        }
                    }
                    DVect3 f[6];
                    coarse::forces(t, motion, f);
                    for (int c = 0; c < 6; ++c)
                        for (int r = c; r < 6; ++r)
                            k[NodeBlock::at(r, c)] += motion[r].dot(f[c]);
                    // e_k . W e_k for a translation, (e_k x b) . W (e_k x b)
                    // for a rotation (the motion up to its sign, which the
                    // product does not see)
                    for (int a = 0; a < 3; ++a) {
                        df[a] += motion[a].dot(f[a]);
                        if (spin_) dm[a] += motion[3 + a].dot(f[3 + a]);
                    }
                });
                for (int a = 0; a < 3; ++a) {
                    if (!(df[a] > 0.0)) free_[i] &= FreeMask(~translation(a));
                    if (!(dm[a] > 0.0)) free_[i] &= FreeMask(~rotation(a));
                }
                invertBlock(i, k, df, dm);
            }
            return n;
        });
    }

    // z = B_i^-1 r at node i, B_i the node's block of K over its free axes
    // (the scalar diagonal where the block is singular).
    void precondition(const Sums& r, Sums& z, size_t i) const {
        const float* const b = blocks_[i].inverse;
        const double v[6] = {r.force(i)[0],  r.force(i)[1],  r.force(i)[2],
                             r.moment(i)[0], r.moment(i)[1], r.moment(i)[2]};
        double out[6];
        // Two rows at a time, unrolled, so that the packed indices are
        // constants.
#pragma GCC unroll 3
        for (int row = 0; row < 6; row += 2) {
            Lanes s = lanes(0.0, 0.0);
#pragma GCC unroll 6
            for (int c = 0; c < 6; ++c)
                s += lanes(double(b[NodeBlock::at(row, c)]), double(b[NodeBlock::at(row + 1, c)])) * v[c];
            out[row] = s[0];
            out[row + 1] = s[1];
        }
        for (int a = 0; a < 3; ++a) {
            z.force(i)[a] = (free_[i] & translation(a)) ? out[a] : 0.0;
            z.moment(i)[a] = (free_[i] & rotation(a)) ? out[3 + a] : 0.0;
        }
    }

    // The inverse of node i's 6 x 6 block of K (translations, then
    // rotations) over its free axes, from the block's sums in k: a held
    // axis has a unit row and column. Cholesky; a pivot below a relative
    // 1e-12 of its diagonal (a block singular on the free axes) gives the
    // scalar diagonal (df, dm) instead. Kept in single precision: the
    // preconditioner need not be exact, and the solve reads it at every
    // iteration.
    void invertBlock(size_t i, const double (&k)[21], const DVect3& df, const DVect3& dm) {
        double inv[NodeBlock::size];
        float* const kept = blocks_[i].inverse;
        const FreeMask free = free_[i];
        auto isFree = [free](int c) { return (free & FreeMask(1u << c)) != 0; };
        double a[6][6];
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c <= r; ++c) {
                const double v = isFree(r) && isFree(c) ? k[NodeBlock::at(r, c)] : (r == c ? 1.0 : 0.0);
                a[r][c] = a[c][r] = v;
            }
        // a = L L^T, L in the lower triangle of l.
        double l[6][6] = {};
        bool singular = false;
        for (int c = 0; c < 6 && !singular; ++c) {
            double d = a[c][c];
            for (int m = 0; m < c; ++m)
                d -= l[c][m] * l[c][m];
            if (!(d > 1e-12 * a[c][c])) {
                singular = true;
                break;
            }
            l[c][c] = std::sqrt(d);
            for (int r = c + 1; r < 6; ++r) {
                double s = a[r][c];
                for (int m = 0; m < c; ++m)
                    s -= l[r][m] * l[c][m];
                l[r][c] = s / l[c][c];
            }
        }
        if (singular) {
            std::fill(inv, inv + NodeBlock::size, 0.0);
            for (int c = 0; c < 6; ++c)
                if (isFree(c)) inv[NodeBlock::at(c, c)] = 1.0 / (c < 3 ? df[c] : dm[c - 3]);
            std::copy(inv, inv + NodeBlock::size, kept);
            return;
        }
        // L^-1 (lower), then a^-1 = L^-T L^-1.
        double li[6][6];
        lowerInverse(l, li);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c <= r; ++c) {
                double s = 0.0;
                for (int m = r; m < 6; ++m)
                    s += li[m][r] * li[m][c];
                inv[NodeBlock::at(r, c)] = s;
            }
        std::copy(inv, inv + NodeBlock::size, kept);
    }

    static double dotTerm(const Sums& a, const Sums& b, size_t i) {
        return a.force(i).dot(b.force(i)) + a.moment(i).dot(b.moment(i));
    }
    static double sumInOrder(const UntouchedVector<double>& terms) {
        double s = 0.0;
        for (const double t : terms)
            s += t;
        return s;
    }

    const Lattice& lattice_;
    bool spin_ = true;
    std::vector<FreeMask> free_;         // the solve's: an axis without stiffness is dropped
    std::vector<FreeMask> measured_;     // the law of motion's
    UntouchedVector<double> nodeWeight_; // N along z
    UntouchedVector<Term> terms_;
    UntouchedVector<uint32_t> springOf_; // the spring-list index of each term (by end 1, then spring)
    UntouchedVector<DVect3> kept_;       // each term's spring force before the correction
    size_t termCount_ = 0;               // corrected springs
    bool symmetricArms_ = false;         // every term's arms equal (no facet): the runs keep one
    UntouchedVector<SymmetricRun> symmetricRuns_;
    UntouchedVector<GeneralRun> generalRuns_;
    UntouchedVector<int64_t> first_;   // per node, its first term as end 1 (the terms are ordered by it)
    UntouchedVector<int64_t> offsets_; // per node, its entries as end 2
    UntouchedVector<uint32_t> entries_;
    UntouchedVector<NodeBlockF> blocks_; // the preconditioner, in single precision
    size_t coarseBytes_ = 0;             // what the coarse levels held
};

} // namespace

InitialForceBalance::Imbalance InitialForceBalance::measure(const Lattice& lattice, const Global& model) {
    const Balance balance(lattice, model);
    Sums r;
    Imbalance out;
    balance.residual(r, &out);
    return out;
}

InitialForceBalance::Outcome InitialForceBalance::balance(Lattice& lattice, const Global& model,
                                                          Preconditioner preconditioner) {
    Outcome out;
    out.converged = true;
    Sums r;
    Balance balance(lattice, model);
    balance.residual(r, &out.before);
    out.after = out.before;
    if (out.before.typicalForce == 0.0) return out;
    balance.collectTerms(model);
    if (balance.correctedCount() == 0) return out;
    const int64_t it = balance.solve(lattice, r, out.before.typicalForce, model.geometry().resolution,
                                     preconditioner == Preconditioner::coarseLevels);
    out.coarseBytes = int64_t(balance.coarseBytes());
    out.iterations = it < 0 ? -it : it;
    out.converged = it >= 0;
    out.balancedSprings = balance.correctedCount();
    // The corrected forces measured against the same axes and weights that
    // a fresh measure() takes, in the residual's buffers.
    balance.releaseSolve();
    balance.residual(r, &out.after);
    if (!(out.after.force <= out.before.force)) {
        balance.undoCorrections(lattice.springs());
        balance.residual(r, &out.after);
        out.converged = false;
        out.undone = true;
    }
    balance.releaseCorrections();
    freeOnPool(r.v);
    return out;
}

namespace mechanics {

void balanceInitialForces(Lattice& lattice, const Global& global) {
    QElapsedTimer timer;
    timer.start();
    const InitialForceBalance::Outcome o = InitialForceBalance::balance(lattice, global);
    if (o.balancedSprings == 0) return;
    qDebug(" Initial spring forces balanced: largest unbalanced node force %.3e N before, %.3e N after "
           "(mean spring force %.3e N), %lld iterations, %.2f s",
           o.before.force, o.after.force, o.before.typicalForce, static_cast<long long>(o.iterations),
           double(timer.elapsed()) / 1000.0);
    if (o.undone) qDebug(" The force balance diverged; the initial spring forces are kept as they were");
    const double share = o.before.typicalForce > 0.0 ? o.after.force / o.before.typicalForce : 0.0;
    if ((!o.converged || share > 1e-6) && global.output())
        global.output()->warning(QStringLiteral("The initial spring forces are not in equilibrium: a node keeps an "
                                                "unbalanced force of %1 N, %2 of the mean spring force; the model "
                                                "moves at its first steps")
                                     .arg(o.after.force, 0, 'g', 3)
                                     .arg(share, 0, 'g', 3));
}

} // namespace mechanics

} // namespace morvellattice
