// Law of motion of the lattice nodes and the velocity reset.

#include "mechanics/LawOfMotion.h"

#include "assembly/Global.h"
#include "assembly/LatticeRunSettings.h"
#include "core/CalibrationState.h"
#include "core/IMPIDomain.h"
#include "core/LatticeMaterial.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "mechanics/ListRuns.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"
#include "worrin/SharedStore.h"
#include "worrin/ThreadPool.h"
#include "worrin/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace morvellattice {

// The node update reads and writes a motion and a travel as six doubles.
static_assert(sizeof(NodeStore::Motion) == 6 * sizeof(double) && sizeof(NodeStore::Travel) == 6 * sizeof(double));

namespace {

const morvel::TimerId motionTime(LawOfMotion::motionTimer);

constexpr double localDamping = 0.7;

inline bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
constexpr uint64_t fixedX = Node::bit(16), fixedY = Node::bit(17), fixedZ = Node::bit(18);
constexpr uint64_t sidePlusX = Node::bit(19), sideMinusX = Node::bit(20);
constexpr uint64_t sidePlusY = Node::bit(21), sideMinusY = Node::bit(22);
constexpr uint64_t inRemovedCore = Node::bit(Node::InRemovedCore);
constexpr uint64_t leftInPlace = inRemovedCore | Node::bit(Node::BoreholeCore);

using gather::Pair;
using gather::PairBits;

inline PairBits bitsOf(Pair v) {
    PairBits b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
inline Pair pairOf(PairBits b) {
    Pair v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// Two lanes of v += damped(F, v) h, damped(F, v) = F - 0.7 |F| sign(v) (F
// itself for v = 0 or NaN), the lanes in keep left as they are. Without
// branches: F + t with t = -d for v > 0, +d for v < 0 and -0 otherwise
// (d = 0.7 |F|), the same values as F - d, F + d and F, -0 included.
inline Pair dampedStep(Pair v, Pair f, Pair h, PairBits keep) {
    constexpr uint64_t signBit = uint64_t(1) << 63;
    const PairBits sign = {signBit, signBit};
    const Pair zero = {0.0, 0.0};
    const Pair damping = {localDamping, localDamping};
    const Pair d = damping * pairOf(bitsOf(f) & ~sign);
    const PairBits up = PairBits(v > zero), down = PairBits(v < zero);
    const Pair t = pairOf((bitsOf(d) & (up | down)) ^ (sign & ~down));
    const Pair moved = v + (f + t) * h;
    return pairOf(bitsOf(moved) ^ (keep & (bitsOf(moved) ^ bitsOf(v))));
}

using gather::loadPair;
inline void storePair(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }

using NodeIterator = NodeArray::Iterator;

// A worker's platen reaction on a cache line of its own: each worker adds
// to its sum node after node while the others add to theirs.
struct alignas(64) WorkerReaction {
    morvel::Accumulator sum;
};

struct MotionPass {
    const LatticeMaterial* materials = nullptr;
    int64_t materialCount = 0;
    // The node store's arrays, index for index with the node array.
    const NodeStore::State* state = nullptr;
    uint8_t* loose = nullptr;
    NodeStore::Motion* motion = nullptr;
    NodeStore::Travel* travel = nullptr;
    NodeStore* store = nullptr;
    int64_t ownCount = 0;      // nodes at or past this index are ghosts
    int64_t reactionCount = 0; // owned nodes: a copy's reaction is its owner's
    double dt = 0.0;
    double massScale = 1.0;
    double gravity = 0.0;
    double inertiaScale = 0.0; // 0.1 res^2
    int32_t looseCriterion = 0;
    bool calibration = false;
    bool reactions = false; // the model has platen nodes (on any process)
    bool confinement = false;
    bool spin = false;
    double sideForce[4] = {0.0, 0.0, 0.0, 0.0}; // +x, -x, +y, -y
    WorkerReaction* reaction = nullptr;         // one per worker
    // The sums taken of nodes keepFrom .. keepTo - 1, six doubles a node
    // from kept (a split run's sent nodes, for the exchange after the motion).
    int64_t keepFrom = 0;
    int64_t keepTo = 0;
    double* kept = nullptr;
};

// Moves own nodes begin .. end - 1; with keep, each node's sums as taken
// (force, then moment, as a gather would settle them) go to p.kept.
template <bool keep> void moveNodes(const MotionPass& p, int64_t begin, int64_t end, uint32_t worker) {
    const NodeStore::State* const states = p.state;
    uint8_t* const loose = p.loose;
    NodeStore::Motion* const motions = p.motion;
    NodeStore::Travel* const travels = p.travel;
    NodeStore& store = *p.store;
    const NodeStore::Sums* const sums = store.sums.data();
    uint8_t* const restart = store.restart.data();
    double* const weight = store.weight.data();
    morvel::Accumulator& reaction = p.reaction[worker].sum;
    constexpr int64_t ahead = 8; // slots fetched this many nodes ahead (some 80 slots)
    const NodeStore::DueTake take = store.dueTake();
    const GatherSlots& due = take.due;
    const int64_t prefetchEnd = std::min(end, due.nodeCount);
    constexpr uint64_t all = ~uint64_t(0);
    const PairBits noSpin = p.spin ? PairBits{0, 0} : PairBits{all, all};
    // The run's first nodes are asked for at once: a pass in short runs
    // (a small lattice on many threads) would otherwise start each of them
    // on slots not yet fetched.
    // A node whose gather was taken before (a node the exchange sent, a
    // copy it received) reads its stored sums instead of its slots.
    const auto prefetch = [&](int64_t i) {
        if (take.isDue(i)) {
            gather::prefetchNode(due, i);
        } else {
            const char* const at = reinterpret_cast<const char*>(&sums[i]);
            __builtin_prefetch(at);
            __builtin_prefetch(at + sizeof(NodeStore::Sums) - 1);
        }
    };
    for (int64_t i = begin, first = std::min(begin + ahead, prefetchEnd); i < first; ++i)
        prefetch(i);
    for (int64_t i = begin; i < end; ++i) {
        if (i + ahead < prefetchEnd) prefetch(i + ahead);
        const NodeStore::State& st = states[i];
        const uint64_t s = st.word;
        if (st.connectionCount <= p.looseCriterion && !(s & inRemovedCore)) loose[i] = 1;
        if (s & leftInPlace) {
            // Unmoved: its sums take the pass's slots and keep them.
            store.settleOwned(i);
            if constexpr (keep) {
                double* const k = p.kept + 6 * (i - p.keepFrom);
                for (int a = 0; a < 3; ++a) {
                    k[a] = sums[i].force[a].toDouble();
                    k[3 + a] = sums[i].moment[a].toDouble();
                }
            }
            continue;
        }
        if (st.material < 0 || st.material >= p.materialCount)
            throw Exception("Material %1 of node %2 has no lattice material record", st.material, i);
        const double nodeMass = p.materials[st.material].mass;
        const double sf = st.sizeFactor;
        const uint8_t mark = restart[i];
        // The sums as the gather leaves them: from the slots when the
        // gather is due, else the stored sums, those still marked to
        // restart counting as restarted. A mark kept keeps its limits mark.
        double fm[6]; // force, moment
        double* const f = fm;
        double* const mo = fm + 3;
        uint8_t limits = 0;
        const bool wasDue = take.isDue(i);
        if (wasDue) {
            limits = store.takeDueSums(take, i, fm);
        } else {
            mo[0] = mo[1] = mo[2] = 0.0; // kept without spin
            const morvel::Accumulator* const F = sums[i].force;
            const morvel::Accumulator* const M = sums[i].moment;
            const bool forceRestarts = (mark & NodeStore::restartForce) != 0;
            const bool momentRestarts = (mark & NodeStore::restartMoment) != 0;
            for (int a = 0; a < 3; ++a) {
                f[a] = forceRestarts ? NodeStore::restartValue(F[a], a == 2 && (mark & NodeStore::weighted), weight[i])
                                     : F[a].toDouble();
                if (p.spin) mo[a] = momentRestarts ? NodeStore::restartValue(M[a], false, 0.0) : M[a].toDouble();
            }
            if constexpr (keep)
                if (!p.spin)
                    for (int a = 0; a < 3; ++a)
                        p.kept[6 * (i - p.keepFrom) + 3 + a] =
                            momentRestarts ? NodeStore::restartValue(M[a], false, 0.0) : M[a].toDouble();
        }
        if constexpr (keep) {
            double* const k = p.kept + 6 * (i - p.keepFrom);
            std::memcpy(k, f, 3 * sizeof(double));
            if (p.spin || wasDue) std::memcpy(k + 3, mo, 3 * sizeof(double));
        }

        // v += damped(F, v) dt / m on the axes not fixed; with spin
        // w += damped(M, w) dt / I, I = massScale m sf^2 0.1 res^2, w = 0 on
        // a loose node. Lanes (vx, vy), (vz, wx), (wy, wz) of the record.
        const double m = p.massScale * nodeMass * sf;
        const Pair hs = Pair{p.dt, p.dt} / Pair{m, m * sf * p.inertiaScale};
        const Pair h0 = {hs[0], hs[0]}, h1 = hs, h2 = {hs[1], hs[1]};
        const uint64_t fixX = (s & fixedX) ? all : 0, fixY = (s & fixedY) ? all : 0, fixZ = (s & fixedZ) ? all : 0;
        // The platen reaction, read in calibration mode only (tested node by
        // node: a bound kept in a register slows the loop on one thread).
        if (p.reactions && fixZ && i < p.reactionCount) reaction += std::fabs(f[2]);
        double* const vw = &motions[i].velocity.x();
        const Pair v01 = dampedStep(loadPair(vw), loadPair(fm), h0, PairBits{fixX, fixY});
        Pair v23 = dampedStep(loadPair(vw + 2), loadPair(fm + 2), h1, PairBits{fixZ, noSpin[1]});
        Pair v45 = dampedStep(loadPair(vw + 4), loadPair(fm + 4), h2, noSpin);
        if (p.spin && loose[i]) {
            v23[1] = 0.0;
            v45 = Pair{0.0, 0.0};
        }
        storePair(vw, v01);
        storePair(vw + 2, v23);
        storePair(vw + 4, v45);

        // Next step's sums start with the confinement and the weight -g m sf^3:
        // written at once under confinement, else marked to restart (with
        // spin both sums). A mark or weight as it stands is not written
        // again: its line stays clean, so it costs no write back to memory.
        if (p.confinement) {
            store.settleOwned(i);
            morvel::Accumulator* const G = store.sums[size_t(i)].force;
            G[0].reset();
            G[1].reset();
            G[2].reset();
            if (s & sidePlusX) G[0] += p.sideForce[0];
            if (s & sideMinusX) G[0] += p.sideForce[1];
            if (s & sidePlusY) G[1] += p.sideForce[2];
            if (s & sideMinusY) G[1] += p.sideForce[3];
        } else {
            const uint8_t both = p.spin ? NodeStore::restartMoment : 0;
            uint8_t next = uint8_t(mark | limits | NodeStore::restartForce | both);
            if (p.calibration) {
                next &= uint8_t(~NodeStore::weighted);
            } else {
                next |= NodeStore::weighted;
                const double w = -p.gravity * nodeMass * sf * sf * sf;
                if (!sameBits(weight[i], w)) weight[i] = w;
            }
            if (restart[i] != next) restart[i] = next;
        }

        // u += v dt, on fixed axes too: lanes (ux, uy), (uz, Ux), (Uy, Uz)
        // of the displacement and the total displacement.
        const Pair du01 = v01 * Pair{p.dt, p.dt};
        const double duz = v23[0] * p.dt;
        double* const u = &travels[i].displacement.x();
        storePair(u, loadPair(u) + du01);
        storePair(u + 2, loadPair(u + 2) + Pair{duz, du01[0]});
        storePair(u + 4, loadPair(u + 4) + Pair{du01[1], duz});

        if (p.spin && p.confinement) {
            morvel::Accumulator* const N = store.sums[size_t(i)].moment;
            N[0].reset();
            N[1].reset();
            N[2].reset();
        }
    }
}

// Moves nodes begin .. last_ - 1 (ghosts among them only settled).
void moveRange(const MotionPass& p, int64_t begin, int64_t last_, uint32_t worker) {
    const int64_t end = std::min<int64_t>(last_, p.ownCount);
    if (p.kept && begin < p.keepTo && end > p.keepFrom) {
        const int64_t from = std::max(begin, p.keepFrom), to = std::min(end, p.keepTo);
        if (begin < from) moveNodes<false>(p, begin, from, worker);
        moveNodes<true>(p, from, to, worker);
        if (to < end) moveNodes<false>(p, to, end, worker);
    } else if (begin < end) {
        moveNodes<false>(p, begin, end, worker);
    }
    // Ghost nodes are not moved; their sums take the pass's slots.
    NodeStore& store = *p.store;
    for (int64_t i = std::max(begin, end); i < last_; ++i)
        store.settleOwned(i);
}

void moveRun(int64_t first, int64_t last, uint32_t worker, uint32_t, void* data) {
    moveRange(*static_cast<const MotionPass*>(data), first, last, worker);
}

// The nodes from offset on, for a pass over the list's tail.
struct TailPass {
    const MotionPass* pass;
    int64_t offset;
};

void moveTailRun(int64_t first, int64_t last, uint32_t worker, uint32_t, void* data) {
    const TailPass& t = *static_cast<const TailPass*>(data);
    moveRange(*t.pass, t.offset + first, t.offset + last, worker);
}

void resetVelocities(NodeIterator& first, NodeIterator& last, uint32_t, uint32_t) {
    constexpr uint64_t keep = fixedX | inRemovedCore;
    for (NodeIterator it = first; it != last; ++it) {
        Node& n = **it;
        if (!(n.state() & keep)) n.vel() = DVect3();
    }
}

// The pass of one step over the lattice's nodes; reaction: one sum per
// worker, with the reaction limit. A pass kept from step to step is stored
// only where it changed: the workers of the last pass read it.
void preparePass(NodeArray& nodes, const LatticeRunSettings& run, const CalibrationState& calibration,
                 const Global& model, MotionPass& pass, WorkerReaction* reaction) {
    using morvel::storeChanged;
    storeChanged(pass.materials, run.materials.data());
    storeChanged(pass.materialCount, int64_t(run.materials.size()));
    // A split run also moves the copies its node exchange keeps current.
    int64_t own = int64_t(nodes.size());
    int64_t owned = own;
    if (const morvelxd::IMPIDomain* domain = nodes.domain(); domain && domain->isInitialized()) {
        owned = std::min(own, domain->ownNodeCount());
        own = std::min(own, domain->localNodeCount());
    }
    nodes.bind();
    NodeStore& store = nodes.store();
    storeChanged(pass.state, static_cast<const NodeStore::State*>(store.state.data()));
    storeChanged(pass.loose, store.loose.data());
    storeChanged(pass.motion, store.motion.data());
    storeChanged(pass.travel, store.travel.data());
    storeChanged(pass.store, &store);
    storeChanged(pass.ownCount, own);
    storeChanged(pass.reactionCount, owned);
    storeChanged(pass.dt, run.timeStepEstimate);
    storeChanged(pass.massScale, model.clock().massScaleFactor);
    storeChanged(pass.gravity, model.mechanics().gravity);
    storeChanged(pass.inertiaScale, 0.1 * model.geometry().resolution * model.geometry().resolution);
    storeChanged(pass.looseCriterion, model.mechanics().looseNodeCriterion);
    storeChanged(pass.calibration, !calibration.nodes.empty());
    storeChanged(pass.reactions, pass.calibration || calibration.modelPlatenNodes > 0);
    storeChanged(pass.confinement, pass.calibration && model.calibration().calibrationConfinement != 0.0);
    storeChanged(pass.spin, run.spin);
    for (int i = 0; i < 4; ++i)
        storeChanged(pass.sideForce[i], model.calibration().calibrationState[i]);
    storeChanged(pass.reaction, reaction);
}

// The even node shares of the last pass on this thread, taken again while
// the node count and the participants stand.
struct EvenNodeShares {
    int64_t count = -1;
    uint32_t participants = 0;
    ListShares shares;
    const ListShares& of(int64_t nodeCount, uint32_t passParticipants) {
        if (nodeCount != count || passParticipants != participants) {
            shares = ListShares::even(nodeCount, passParticipants);
            count = nodeCount;
            participants = passParticipants;
        }
        return shares;
    }
};
thread_local EvenNodeShares evenNodeShares;

// The node pass of the law of motion and its list pass, kept on the
// calling thread from step to step.
struct KeptMotionPass {
    MotionPass motion;
    ListPass list;
};
thread_local KeptMotionPass keptMotionPass;

} // namespace

void LawOfMotion::lawOfMotion(NodeArray& nodes, const LatticeRunSettings& run, const Global& model,
                              void (*beside)(void*), void* besideData, bool timerStarted) {
    if (!timerStarted) motionTime.start();
    move(nodes, run, model, beside, besideData, nullptr, nullptr, nullptr);
}

void LawOfMotion::lawOfMotionCopiesAfter(NodeArray& nodes, const LatticeRunSettings& run, const Global& model,
                                         void (*exchange)(void*), void* exchangeData,
                                         morvelxd::IDomainInterComm::MotionSums* sent) {
    motionTime.start();
    move(nodes, run, model, nullptr, nullptr, exchange, exchangeData, sent);
}

void LawOfMotion::move(NodeArray& nodes, const LatticeRunSettings& run, const Global& model, void (*beside)(void*),
                       void* besideData, void (*exchange)(void*), void* exchangeData,
                       morvelxd::IDomainInterComm::MotionSums* sent) {
    morvel::ScopedTimer timer(motionTime, morvel::ScopedTimer::Running{});
    if (nodes.empty()) {
        if (beside) beside(besideData);
        if (exchange) {
            timer.stop();
            exchange(exchangeData);
        }
        return;
    }
    CalibrationState& calibration = calibrationState();
    morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    const uint32_t workers = (pool ? pool->getNumberOfThreads() : 0) + 1;

    // Platen reactions per worker (NodeStore::reactionLimit: fixed point
    // and order-free in the deterministic modes).
    constexpr uint32_t inlineWorkers = 32;
    WorkerReaction inlineSums[inlineWorkers];
    std::vector<WorkerReaction> heapSums;
    WorkerReaction* sums = inlineSums;
    if (workers > inlineWorkers) {
        heapSums.resize(workers);
        sums = heapSums.data();
    }
    const double limit = NodeStore::reactionLimit();
    sums[0].sum.setLimit(limit);
    for (uint32_t i = 1; i < workers; ++i)
        sums[i] = sums[0]; // empty, with the limit

    MotionPass& pass = keptMotionPass.motion;
    preparePass(nodes, run, calibration, model, pass, sums);
    // In long runs in node order, each pool thread first in its share (the
    // nodes whose springs it ran): a node moves alone, whatever run takes
    // it; the reactions are per worker (order-free in the deterministic modes).
    const int64_t nodeCount = int64_t(nodes.size());
    // With an exchange between, the own nodes (those before the copies) first.
    const int64_t first = exchange ? std::min(nodeCount, pass.reactionCount) : nodeCount;
    // The sent nodes' sums as the motion takes them, for the exchange: own nodes only.
    const bool keep = sent && sent->sums && sent->from >= 0 && sent->to <= first && sent->from < sent->to;
    pass.keepFrom = keep ? sent->from : 0;
    pass.keepTo = keep ? sent->to : 0;
    pass.kept = keep ? sent->sums : nullptr;
    runListPass(keptMotionPass.list, &moveRun, &pass, first, nodes.serialBelow(), pool,
                &evenNodeShares.of(first, workers), beside, besideData);
    if (exchange) {
        if (keep) sent->taken = true;
        timer.stop();
        exchange(exchangeData);
        morvel::ScopedTimer copies(motionTime);
        TailPass tail{&pass, first};
        runListPass(&moveTailRun, &tail, nodeCount - first, nodes.serialBelow(), pool);
    }
    // Every node took the force pass's due gather.
    nodes.store().gatherTaken();

    // Both loaded platens react: half the sum (read in calibration mode
    // only; a process of a split run without platen nodes keeps its share).
    if (pass.reactions) {
        morvel::Accumulator total(limit);
        for (uint32_t i = 0; i < workers; ++i)
            total.merge(sums[i].sum);
        calibration.platenReaction = total;
        calibration.platenForce = 0.5 * total.toDouble();
    }
}

void LawOfMotion::resetNodeVelocities(NodeArray& nodes) const {
    nodes.run(&resetVelocities, true, morvel::ThreadPool::global_);
}

} // namespace morvellattice
