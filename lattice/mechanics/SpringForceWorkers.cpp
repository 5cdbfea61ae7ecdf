#include "mechanics/SpringForceWorkers.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/BlockPass.h"
#include "core/IMPIDomain.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "history/HistContainer.h"
#include "mechanics/BrokenSprings.h"
#include "mechanics/CompanionJointSprings.h"
#include "mechanics/ContactLaw.h"
#include "mechanics/CrackConnectivity.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/IntactPlainSprings.h"
#include "mechanics/IntactVoronoiSprings.h"
#include "mechanics/ListRuns.h"
#include "mechanics/PressureOnlySprings.h"
#include "mechanics/SpringGather.h"
#include "mechanics/SpringIncidence.h"
#include "model/ModelData.h"

#include "worrin/SharedStore.h"
#include "worrin/ThreadPool.h"
#include "worrin/WorkerTeam.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <limits>
#include <memory>

namespace morvellattice {

namespace {

constexpr size_t inlineCandidates = 32;

struct WorkerPass {
    Lattice* lattice = nullptr;
    NodeArray* nodes = nullptr;              // the lattice's
    const LatticeRunSettings* run = nullptr; // the lattice's
    LatticeStatistics* statistics = nullptr; // the lattice's
    const Global* model = nullptr;
    const SpringForceSettings* settings = nullptr;
    BreakCandidateLists* candidates = nullptr;
    WorkerClusterLogs* clusterLogs = nullptr;
    SpringGather* gather = nullptr;
    IntactPlainSprings* plain = nullptr;
    IntactVoronoiSprings* voronoi = nullptr;
    PressureOnlySprings* pressureOnly = nullptr;
    BrokenSprings* broken = nullptr;
    // A stimulated-area sample: the lists of the springs that may add to its
    // sums (the own loops list those they apply); null on other passes.
    StimulatedAreaLists* areaSprings = nullptr;
    int64_t ownSprings = -1; // decomposed run: springs before the first ghost
    bool noteEnds = true;    // the incidence's noted ends may differ from the stored ones
};

bool isIntactVoronoi(const SpringML& s) { return s.area_ > 0.0 && s.brokenState() == 0; }

// Serial paths only (break candidates, re-evaluated springs): the calling
// thread is alone with the nodes.
void addForceAndMoment(Node& n, const DVect3& f, const DVect3& m, bool spin) {
    morvel::Accumulator(&F)[3] = n.forceSum();
    for (int a = 0; a < 3; ++a)
        F[a] += f[a];
    if (spin) {
        morvel::Accumulator(&M)[3] = n.momentSum();
        for (int a = 0; a < 3; ++a)
            M[a] += m[a];
    }
}

// The lines of a spring object the general path reads (it may straddle two).
[[gnu::always_inline]] inline void prefetchSpring(const SpringML* s) {
    __builtin_prefetch(s);
    __builtin_prefetch(reinterpret_cast<const char*>(s) + sizeof(SpringML) - 1);
}

// The law of a spring by its kind mask, in the order pressure-only, flat
// joint, joint, contact. OtherFlags stands for three flags, so the flag
// word tells a pressure-only spring from a skipped or inactive one.
enum class SpringLaw : uint8_t { pressureOnly, flatJoint, joint, contact };
SpringLaw lawOf(uint8_t kind, uint32_t flags) {
    if ((kind & SpringStore::OtherFlags) && (flags & Spring::CORE_EDGE)) return SpringLaw::pressureOnly;
    if (kind & SpringStore::FlatJoint) return SpringLaw::flatJoint;
    if (kind & SpringStore::Joint) return SpringLaw::joint;
    return SpringLaw::contact;
}

void forceChunk(SpringList::Iterator& first, SpringList::Iterator& last, uint32_t thread, uint32_t, void* data) {
    WorkerPass& pass = *static_cast<WorkerPass*>(data);
    const SpringForceSettings& cs = *pass.settings;
    std::vector<SpringBreakCandidate>& candidates = (*pass.candidates)[thread];
    ClusterVolumeLog* clusterLog = pass.clusterLogs ? &(*pass.clusterLogs)[thread] : nullptr;
    SpringGather& gather = *pass.gather;
    SpringIncidence& incidence = pass.lattice->forcePass().incidence();
    const bool noteEnds = pass.noteEnds;
    const SpringList::Iterator begin = pass.lattice->springs().begin();
    // Ghost springs follow the own springs; their slots stay empty.
    const int64_t own = pass.ownSprings >= 0 ? pass.ownSprings : std::numeric_limits<int64_t>::max();
    IntactPlainSprings* const plain = pass.plain->enabled() ? pass.plain : nullptr;
    IntactVoronoiSprings* const voronoi = pass.voronoi->enabled() ? pass.voronoi : nullptr;
    PressureOnlySprings* const pressureOnly = pass.pressureOnly->enabled() ? pass.pressureOnly : nullptr;
    BrokenSprings* const broken = pass.broken->enabled() ? pass.broken : nullptr;
    // The hot records by index (run binds the list); an intact plain spring
    // is served from them alone.
    const SpringList& springs = pass.lattice->springs();
    const SpringStore::Link* const links = springs.store().link.data();
    std::vector<SpringML*>* const areaList = pass.areaSprings ? &(*pass.areaSprings)[thread] : nullptr;
    // An applied spring of an own loop, as applySpringForce lists it.
    auto listForArea = [areaList, &cs](SpringML* s) {
        if (areaList && StimulatedArea::mayAdd(cs.stimulatedArea, *s)) areaList->push_back(s);
    };
    SpringWorkRecord r;
    // Every spring the plain loop leaves, and a plain one that fails: an
    // intact Voronoi one or a microcrack in its own loop, the rest (and one
    // those loops decline) with the work record, except pressure-only
    // springs, which have a loop of their own.
    auto intactVoronoi = [&](int64_t k, SpringML* s) {
        if (!voronoi || !IntactVoronoiSprings::isIntactVoronoi(links[k].kind)) return false;
        const OwnSpringLoop::Outcome outcome = voronoi->apply(k, *s, gather);
        if (outcome == OwnSpringLoop::Outcome::applied) listForArea(s);
        return outcome != OwnSpringLoop::Outcome::general;
    };
    auto crack = [&](int64_t k, SpringML* s) {
        if (!broken || !BrokenSprings::isBroken(links[k].kind)) return false;
        if (clusterLog) clusterLog->setSpring(k);
        const OwnSpringLoop::Outcome outcome = broken->apply(k, *s, gather, clusterLog);
        if (outcome == OwnSpringLoop::Outcome::applied) listForArea(s);
        return outcome != OwnSpringLoop::Outcome::general;
    };
    auto ownLoop = [&](int64_t k, SpringML* s) { return intactVoronoi(k, s) || crack(k, s); };
    auto general = [&](int64_t k, SpringML* s) {
        const SpringStore::Link& l = links[k];
        if (l.flags & (Spring::INACTIVE | Spring::SKIP_MECH)) return;
        if (pressureOnly && PressureOnlySprings::isPressureOnly(l.kind, l.flags) &&
            pressureOnly->apply(k, *s, gather) == PressureOnlySprings::Outcome::applied) {
            listForArea(s);
            return;
        }
        r = SpringWorkRecord();
        r.spring = s;
        r.workerIndex = int32_t(thread);
        r.thermalActive = cs.thermalActive;
        r.fluidActive = cs.fluidActive;
        r.simplifiedRegime = cs.simplifiedRegime;
        r.approximatePressureGradient = cs.approximatePressureGradient;
        r.halfStiffnessMultiplier = cs.halfStiffnessMultiplier;
        r.areaScale = cs.areaScale;
        if (clusterLog) clusterLog->setSpring(k);
        if (ForcePass::prepareSpring(*pass.nodes, *pass.run, r, *pass.model))
            SpringForceWorkers::springForce(*pass.nodes, *pass.statistics, cs, r, candidates, clusterLog, &gather, k);
    };
    const int64_t kFirst = first - begin;
    // Ghost springs run no law: their slots are only cleared (and their
    // ends noted), without the blocks' reads and fetches ahead.
    const int64_t kLast = std::min<int64_t>(last - begin, std::max(kFirst, own));
    for (int64_t k = kLast, kEnd = last - begin; k < kEnd; ++k) {
        if (noteEnds) incidence.noteStoredEnds(k, begin[k] ? links[k].end1 : -1, begin[k] ? links[k].end2 : -1);
        gather.clear(k);
    }
    if (!plain) {
        for (int64_t k = kFirst; k < kLast; ++k) {
            SpringML* s = begin[k];
            assert(springs.holdsRecord(k));
            if (voronoi) voronoi->prefetchAhead(begin + k, k, kLast);
            if (noteEnds) incidence.noteStoredEnds(k, s ? links[k].end1 : -1, s ? links[k].end2 : -1);
            gather.clear(k);
            if (s && k < own && !ownLoop(k, s)) general(k, s);
        }
        return;
    }
    // Blocks of springs for the plain loop; the end nodes nearAhead springs
    // ahead (near two blocks: time for a miss to memory) are fetched
    // while this one runs, spring objects of other kinds farAhead springs
    // ahead, and the load records loadsAhead springs ahead (their stream
    // alone is not fetched in time). Whatever the block leaves runs after
    // it, in spring order.
    constexpr int block = IntactPlainSprings::blockSize;
    constexpr int64_t nearAhead = 14, farAhead = 12 + block, loadsAhead = 4 * block;
    IntactPlainSprings::Outcome outcome[block];
    SpringML* const* const list = &*begin;
    // Facet springs come in regions: their fetches are asked for only after
    // a block that had one.
    bool facetsNear = true;
    const IntactPlainSprings::EndPrefetch prefetchEnds = plain->endPrefetch();
    // The chunk's first springs' ends are asked for at once: a pass beside a
    // companion runs many short chunks between the springs it leaves.
    for (int64_t k = kFirst, e = std::min(kFirst + nearAhead, kLast); k < e; ++k)
        prefetchEnds(k);
    for (int64_t k0 = kFirst, n = 0; k0 < kLast; k0 += n) {
        // A chunk whose first slot is not on 32 bytes takes that spring
        // alone, so that the blocks after it take the full blocks' path.
        n = k0 == kFirst && !gather.slotOn32Bytes(k0) ? 1 : std::min<int64_t>(block, kLast - k0);
        const bool prefetchFacets = voronoi && facetsNear;
        uint8_t kinds = 0;
        if (n == block && k0 + block + farAhead <= kLast && !prefetchFacets && !noteEnds) {
            // The common block: every fetch ahead within the run, nothing else to do a spring.
            prefetchEnds.loads(k0 + loadsAhead);
#pragma GCC unroll 8
            for (int j = 0; j < block; ++j) {
                const int64_t k = k0 + j;
                assert(springs.holdsRecord(k));
                if (!IntactPlainSprings::isIntactPlain(links[k + farAhead].kind))
                    if (const SpringML* next = list[k + farAhead]) prefetchSpring(next);
                prefetchEnds(k + nearAhead);
                kinds |= links[k].kind;
            }
        } else {
            for (int j = 0; j < n; ++j) {
                const int64_t k = k0 + j;
                assert(springs.holdsRecord(k));
                if (k + farAhead < kLast && !IntactPlainSprings::isIntactPlain(links[k + farAhead].kind))
                    if (const SpringML* next = list[k + farAhead]) prefetchSpring(next);
                if (k + nearAhead < kLast) prefetchEnds(k + nearAhead);
                // Springs the block leaves run after it: their fetches reach a block further.
                if (prefetchFacets) voronoi->prefetchAhead(list + k + block, k + block, kLast);
                if (noteEnds) {
                    const bool present = list[k] != nullptr;
                    incidence.noteStoredEnds(k, present ? links[k].end1 : -1, present ? links[k].end2 : -1);
                }
                kinds |= links[k].kind;
            }
        }
        const bool anyPlain = kinds == 0 || std::any_of(links + k0, links + k0 + n, [](const SpringStore::Link& l) {
                                  return IntactPlainSprings::isIntactPlain(l.kind);
                              });
        facetsNear = (kinds & SpringStore::Facet) != 0;
        if (!anyPlain) {
            for (int j = 0; j < n; ++j) {
                gather.clear(k0 + j);
                SpringML* const s = list[k0 + j];
                if (s && k0 + j < own && !ownLoop(k0 + j, s)) general(k0 + j, s);
            }
            continue;
        }
        // Applied springs wrote their slots whole; the rest start cleared.
        // A block that applied whole needs its outcomes only for a stimulated-area sample's list.
        // Masks of 0 are springs' (a null entry's record keeps the new mask), so such a block's
        // entries need not be read.
        const bool plainBlock = n == block && kinds == 0;
        assert(!plainBlock || std::find(list + k0, list + k0 + n, nullptr) == list + k0 + n);
        if (plain->applyBlock(k0, int(n), list + k0, own, gather, outcome, plainBlock) && !areaList) continue;
        for (int j = 0; j < n; ++j) {
            if (outcome[j] == IntactPlainSprings::Outcome::applied) {
                // An intact plain spring adds to the sums only with the joint-slipped mark.
                if (areaList && (links[k0 + j].flags & StimulatedArea::jointSlipped)) areaList->push_back(list[k0 + j]);
                continue;
            }
            gather.clear(k0 + j);
            if (outcome[j] == IntactPlainSprings::Outcome::general && !ownLoop(k0 + j, list[k0 + j]))
                general(k0 + j, list[k0 + j]);
        }
    }
#if defined(__SSE2__)
    _mm_sfence(); // the streamed slots are visible before the chunk counts as done
#endif
}

// Springs a batch of prefetchLeftSprings fetches, a group of the later pass.
constexpr size_t leftBatch = 16;

// The springs left for after a companion lie apart (cracks mostly), each
// a chain of blocks of its own (the spring, its side records, its fluid
// joint, the joint's cold groups and their records) beside its records
// and end nodes in the stores: a batch of them is fetched in rounds, each
// over the whole batch and reading what the round before fetched, so that
// their misses overlap.
void prefetchLeftSprings(WorkerPass& pass, SpringML* const* list, const int64_t* ks, size_t n) {
    n = std::min(n, leftBatch);
    const SpringStore& springs = pass.lattice->springs().store();
    const SpringStore::Link* const links = springs.link.data();
    const NodeStore& nodes = pass.nodes->store();
    for (size_t i = 0; i < n; ++i) {
        const int64_t k = ks[i];
        if (const SpringML* s = list[k]) prefetchSpring(s);
        __builtin_prefetch(&links[k]);
        __builtin_prefetch(&springs.load[size_t(k)]);
        __builtin_prefetch(&springs.pressure[size_t(k)]);
        springs.prefetchValue(k, SpringStore::Aperture);
    }
    for (size_t i = 0; i < n; ++i) {
        const SpringStore::Link& l = links[ks[i]];
        for (const int32_t e : {l.end1, l.end2}) {
            if (e < 0) continue;
            __builtin_prefetch(&nodes.position[size_t(e)]);
            __builtin_prefetch(&nodes.motion[size_t(e)]);
            __builtin_prefetch(&nodes.state[size_t(e)]);
        }
        if (const SpringML* s = list[ks[i]]) {
            const char* side = reinterpret_cast<const char*>(&s->sideRecords());
            __builtin_prefetch(side);
            __builtin_prefetch(side + sizeof(SpringSideRecords) - 1);
        }
    }
    const FJoint* joints[leftBatch];
    size_t withJoint = 0;
    for (size_t i = 0; i < n; ++i) {
        const SpringML* s = list[ks[i]];
        const FJoint* joint = s ? s->sideRecords().fluidElement : nullptr;
        if (!joint) continue;
        joints[withJoint++] = joint;
        const uintptr_t from = reinterpret_cast<uintptr_t>(joint) & ~uintptr_t(63);
        for (uintptr_t at = from; at < reinterpret_cast<uintptr_t>(joint + 1); at += 64)
            __builtin_prefetch(reinterpret_cast<const void*>(at));
    }
    for (size_t i = 0; i < withJoint; ++i)
        __builtin_prefetch(&joints[i]->coldGroups());
    for (size_t i = 0; i < withJoint; ++i) {
        __builtin_prefetch(&joints[i]->proppant());
        __builtin_prefetch(&joints[i]->leakoff());
    }
}

// forceChunk over each run of consecutive indices of ks[0 .. n).
void runIndexRuns(WorkerPass& pass, SpringList::Iterator begin, const int64_t* ks, size_t n, uint32_t thread,
                  uint32_t threads) {
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && ks[j] == ks[j - 1] + 1)
            ++j;
        SpringList::Iterator first = begin + ks[i], last = begin + (ks[j - 1] + 1);
        forceChunk(first, last, thread, threads, &pass);
        i = j;
    }
}

// Where the springs a run of the pass beside a companion left lie: in
// the list of the participant that ran it.
struct LaterRun {
    uint32_t participant = 0;
    uint32_t begin = 0, end = 0;
};

// The springs a participant's runs left, in the order it ran them; a line
// of its own, as its participant appends to it while the others do. Its
// participant empties it as it joins the pass, which it numbers: a list of
// another number is one of a participant that did not join.
struct alignas(64) LaterList {
    std::vector<int64_t> springs;
    uint64_t pass = 0;
};

// The pass beside a companion: the calling thread runs the companion, then
// joins the pool in the springs that run beside it (runs claimed as in a
// list pass); each participant notes the others of its runs for the pass
// after, and each run where they lie. A pool thread that finds no run
// left helps the companion's passes (its worker team) until the companion
// is done.
struct BesidePass : morvel::ThreadObject {
    WorkerPass* pass = nullptr;
    PassCompanion* companion = nullptr;
    SpringList::Iterator begin;
    // The springs left for after the companion, ascending, each list once:
    // those of the network's joints of the kinds that run beside it, and
    // those of the other kinds.
    const std::vector<int64_t>* jointSprings = nullptr;
    const std::vector<int64_t>* otherKinds = nullptr;
    std::vector<LaterList>* later = nullptr; // per participant
    LaterRun* runs = nullptr;                // per run
    uint64_t number = 0;                     // of the pass
    // The pass's spring shares, a copy: the claims read it while the
    // companion may run a pass of its own.
    ListShares shares;
    ListRunClaims claims;
    morvel::WorkerTeam team;

    void run(uint32_t thread, uint32_t threads) override {
        LaterList& mine = (*later)[thread];
        mine.springs.clear();
        mine.pass = number;
        if (thread == 0) {
            morvel::WorkerTeam::Lead lead(team);
            companion->run();
        }
        uint32_t victim = 0;
        ListRunClaims::Run r;
        while (claims.next(thread, victim, r)) {
            const uint32_t first = uint32_t((*later)[thread].springs.size());
            runChunk(r.first, r.last, thread, threads);
            runs[r.index] = LaterRun{thread, first, uint32_t((*later)[thread].springs.size())};
        }
        if (thread != 0) team.help();
    }
    void runChunk(int64_t lo, int64_t hi, uint32_t thread, uint32_t threads) {
        std::vector<int64_t>& mine = (*later)[thread].springs;
        const int64_t* c = std::lower_bound(jointSprings->data(), jointSprings->data() + jointSprings->size(), lo);
        const int64_t* const cEnd = jointSprings->data() + jointSprings->size();
        const int64_t* o = std::lower_bound(otherKinds->data(), otherKinds->data() + otherKinds->size(), lo);
        const int64_t* const oEnd = otherKinds->data() + otherKinds->size();
        int64_t from = lo;
        auto flush = [&](int64_t to) {
            if (to <= from) return;
            SpringList::Iterator first = begin + from, last = begin + to;
            forceChunk(first, last, thread, threads, pass);
        };
        // The two lists merged: the runs between their springs go now.
        constexpr int64_t none = std::numeric_limits<int64_t>::max();
        for (;;) {
            const int64_t jk = c != cEnd ? *c : none, ok = o != oEnd ? *o : none;
            const int64_t k = std::min(jk, ok);
            if (k >= hi) break;
            if (jk == k) ++c;
            if (ok == k) ++o;
            flush(k);
            mine.push_back(k);
            from = k + 1;
        }
        flush(hi);
    }
};

// Springs the pass beside a companion left, where they lie, and the
// participant that left them.
struct LaterPiece {
    const int64_t* springs = nullptr;
    size_t count = 0;
    uint32_t participant = 0;
};

// The next spring of a piece to claim, on a line of its own.
struct alignas(64) LaterClaim {
    std::atomic<size_t> next{0};
};

// The springs left for after the companion, on the pool in groups read
// where they lie: each participant takes the groups of the piece it left
// first (mostly springs of its own share, whose end nodes it moves in the
// law of motion), then those left of the others'; one that left none
// starts at another's.
// A participant claims its next group before it runs one, and fetches
// that group's lines meanwhile. Any order of the springs gives the same
// forces, lists and sums: every spring writes only its own slot and
// joint, and what goes to the workers' lists is put in order after the
// pass.
struct LaterPass : morvel::ThreadObject {
    WorkerPass* pass = nullptr;
    SpringList::Iterator begin;
    const LaterPiece* pieces = nullptr;
    size_t pieceCount = 0;
    size_t group = 1;             // at most leftBatch
    LaterClaim* claims = nullptr; // per piece, each at 0

    struct Group {
        const int64_t* springs = nullptr;
        size_t count = 0;
    };

    void run(uint32_t thread, uint32_t threads) override {
        size_t own = 0;
        while (own < pieceCount && pieces[own].participant != thread)
            ++own;
        if (own == pieceCount) own = size_t(thread) % std::max<size_t>(pieceCount, 1);
        SpringML* const* const list = &*begin;
        size_t at = 0;
        Group current, next;
        if (!claim(own, at, current)) return;
        prefetchLeftSprings(*pass, list, current.springs, current.count);
        for (;;) {
            const bool more = claim(own, at, next);
            if (more) prefetchLeftSprings(*pass, list, next.springs, next.count);
            runIndexRuns(*pass, begin, current.springs, current.count, thread, threads);
            if (!more) return;
            current = next;
        }
    }

    // The participant's next group: of the piece own + at, at moving on as
    // the pieces run out.
    bool claim(size_t own, size_t& at, Group& g) {
        for (; at < pieceCount; ++at) {
            const size_t p = (own + at) % pieceCount;
            const size_t lo = claims[p].next.fetch_add(group, std::memory_order_relaxed);
            if (lo < pieces[p].count) {
                g = Group{pieces[p].springs + lo, std::min(group, pieces[p].count - lo)};
                return true;
            }
        }
        return false;
    }
};

// forceChunk over springs first .. last - 1 of the list.
void forceRun(int64_t first, int64_t last, uint32_t thread, uint32_t threads, void* data) {
    WorkerPass& pass = *static_cast<WorkerPass*>(data);
    SpringList::Iterator begin = pass.lattice->springs().begin();
    SpringList::Iterator from = begin + first, to = begin + last;
    forceChunk(from, to, thread, threads, &pass);
}

// The participants' shares of the springs: those of their nodes in the law
// of motion (springs ascend by their first end), so a thread's springs
// write the slots its nodes read and read the records its nodes wrote.
// The last pass's shares are taken again when the keys beside their bounds
// still place them (a search over the whole list misses the cache at every
// probe).
// Nor are those keys read again while the ends key of the pass
// (SpringEndsKey: the store, its edits and the counts) and the pool stand.
// Runs start at their share's bound: on a multiple of 64, since a block's
// slots start on 32 bytes only from an even spring. Those bounds are kept
// with the shares.
struct KeptSpringShares {
    ListShares found;
    ListShares runs; // found, its inner bounds on multiples of 64
    SpringEndsKey key;
    uint32_t threads = 0;
};
thread_local KeptSpringShares keptSpringShares;
const ListShares& springShares(const SpringList& springs, int64_t nodeCount, uint32_t poolThreads,
                               const SpringEndsKey& endsKey) {
    KeptSpringShares& kept = keptSpringShares;
    const int64_t count = int64_t(springs.size());
    if (!(endsKey == kept.key && poolThreads == kept.threads && kept.found.shares > 0 &&
          kept.found.bound[kept.found.shares] == count)) {
        const SpringStore::Link* const links = springs.store().link.data();
        const ListShares nodes = ListShares::even(nodeCount, poolThreads + 1);
        auto firstEnd = [links](int64_t k) { return int64_t(links[k].end1); };
        if (!kept.found.holdByKey(nodes, count, firstEnd)) kept.found = ListShares::byKey(nodes, count, firstEnd);
        kept.key = endsKey;
        kept.threads = poolThreads;
        kept.runs = kept.found;
        for (uint32_t p = 1; p < kept.runs.shares; ++p)
            kept.runs.bound[p] = kept.runs.bound[p] / 64 * 64;
    }
    return kept.runs;
}

// Fewer springs left for after the companion run on the calling thread.
constexpr size_t laterOnPoolFrom = 64;
// The run length of the springs beside the companion: some 16 runs a
// participant, of 256 to 1024 springs. The calling thread joins late (the
// companion runs first), so the runs need not end close together; shorter
// ones cost more claims (runs of a few hundred springs took the sample's
// pass some 5 % longer on 8 threads than runs of 1024).
int64_t besideRunLength(int64_t springs, int64_t participants) {
    return std::clamp<int64_t>(springs / (participants * 16) / 64 * 64, 256, 1024);
}

// The run length of the calling thread's share beside the companion: the
// others take most of that share from its back while the companion runs,
// the calling thread the rest from its front once the companion is done,
// and the pass ends with the last of these; shorter runs end closer
// together.
int64_t callerRunLength(int64_t length) { return std::max<int64_t>(64, length / 4 / 64 * 64); }

// The springs of the kinds that do not run beside a companion
// (CompanionJointSprings::runsBeside), ascending; listed again on the pool
// only when the store's kinds were edited (but for breaks alone, whose
// records the store logs) or its records changed, not every pass.
class OtherKindSprings {
public:
    const std::vector<int64_t>& of(SpringStore& store, int64_t records) {
        const uint64_t edits = store.edits(), breaks = store.breaks();
        if (store.serial() == serial_ && edits == edits_ && records == count_) {
            if (breaks == breaks_) return springs_;
            // Breaks alone: a broken spring runs beside no companion, so
            // springs only come in.
            broken_.clear();
            if (store.brokenSince(breaks_, broken_)) {
                breaks_ = breaks;
                const SpringStore::Link* const links = store.link.data();
                for (const int64_t k : broken_) {
                    if (k < 0 || k >= records || CompanionJointSprings::runsBeside(links[k].kind)) continue;
                    const auto at = std::lower_bound(springs_.begin(), springs_.end(), k);
                    if (at == springs_.end() || *at != k) springs_.insert(at, k);
                }
                return springs_;
            }
        }
        serial_ = store.serial();
        edits_ = edits;
        breaks_ = breaks;
        count_ = records;
        const SpringStore::Link* const links = store.link.data();
        blocks_.resize(size_t((records + block - 1) / block));
        runBlocks(size_t(records), size_t(block), [&](size_t from, size_t to) {
            std::vector<int64_t>& mine = blocks_[from / size_t(block)];
            mine.clear();
            for (size_t k = from; k < to; ++k)
                if (!CompanionJointSprings::runsBeside(links[k].kind)) mine.push_back(int64_t(k));
            return size_t(records);
        });
        springs_.clear();
        for (const std::vector<int64_t>& mine : blocks_)
            springs_.insert(springs_.end(), mine.begin(), mine.end());
        return springs_;
    }

private:
    static constexpr int64_t block = 16384;
    std::vector<int64_t> springs_;
    std::vector<std::vector<int64_t>> blocks_;
    std::vector<int64_t> broken_; // scratch: the records broken since the list was made
    uint64_t serial_ = 0, edits_ = 0, breaks_ = 0;
    int64_t count_ = -1;
};

// The loops and lists of a pass, kept from pass to pass on the calling
// thread (a pass borrows them: one inside its companion makes its own), so
// that a pass allocates nothing they hold.
struct PassLists {
    IntactPlainSprings plain;
    IntactVoronoiSprings voronoi;
    PressureOnlySprings pressureOnly;
    BrokenSprings broken;
    CrackConnectivity::HeldJointLinkList heldJoints;
    // Beside a companion.
    std::vector<LaterList> laterOf;      // per participant
    std::vector<LaterRun> runs;          // per run
    std::vector<LaterPiece> later;       // the pieces left for after the companion
    std::vector<LaterClaim> laterClaims; // per piece on the pool
    CompanionJointSprings jointSprings;
    OtherKindSprings otherKinds;
    BesidePass besidePass;
    WorkerPass pass;
    LaterPass laterPass;
};
thread_local PassLists passLists;
thread_local bool passListsLent = false;

struct BorrowedPassLists {
    std::unique_ptr<PassLists> own{passListsLent ? new PassLists : nullptr};
    PassLists& lists = own ? *own : passLists;
    BorrowedPassLists() { passListsLent = true; }
    ~BorrowedPassLists() {
        if (!own) passListsLent = false;
    }
    BorrowedPassLists(const BorrowedPassLists&) = delete;
    BorrowedPassLists& operator=(const BorrowedPassLists&) = delete;
};

} // namespace

SpringForceSettings SpringForceWorkers::currentSettings(Lattice& lattice, const Global& model) {
    SpringForceSettings s;
    s.flatJoint = FlatJointLaw::currentSettings(lattice, &model);
    s.joint = JointSpringLaw::currentSettings(lattice, &model, &s.flatJoint.contact);
    s.spin = lattice.runSettings().spin;
    s.clusters = &lattice.wells().clusters;
    s.thermalActive = model.thermal().thermalActive;
    s.simplifiedRegime = model.run().simplifiedRegime == 1;
    s.areaScale = model.geometry().resolution * model.geometry().resolution;
    s.stimulatedArea = StimulatedArea::currentSettings(model);
    s.stepCount = model.clock().stepCount;
    s.historySamplingInterval = static_cast<int32_t>(HistContainer::samplingInterval(model.runControl()));
    return s;
}

bool SpringForceWorkers::runsOwnLoops(const LatticeRunSettings& run, const SpringForceSettings& settings) {
    return !settings.thermalActive && settings.spin == run.spin;
}

bool SpringForceWorkers::samplesArea(const SpringForceSettings& settings) {
    const StimulatedAreaSettings& area = settings.stimulatedArea;
    return (area.trackStimulatedArea || area.trackMicrocrackArea) &&
           StimulatedArea::isSampledStep(settings.stepCount, settings.historySamplingInterval);
}

void SpringForceWorkers::run(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                             BreakCandidateLists& candidates, WorkerClusterLogs* clusterLogs) {
    runPass(lattice, model, settings, candidates, clusterLogs);
    // The candidates' slots stay cleared: their forces go to the nodes on their own.
    finishPass(lattice.nodeArray(), lattice.forcePass());
}

void SpringForceWorkers::finishPass(NodeArray& nodes, ForcePass& buffers) {
    // The law of motion takes the sums from the slots; a node read before
    // (a split run's boundary nodes, packed for the exchange) is gathered then.
    buffers.gather().defer(nodes, buffers.incidence());
}

void SpringForceWorkers::runPass(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                                 BreakCandidateLists& candidates, WorkerClusterLogs* clusterLogs,
                                 PassCompanion* companion) {
    morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    const size_t workers = size_t(pool ? pool->getNumberOfThreads() : 0) + 1;
    if (candidates.size() < workers) candidates.resize(workers);
    for (std::vector<SpringBreakCandidate>& list : candidates) {
        list.clear();
        if (list.capacity() < inlineCandidates) list.reserve(inlineCandidates);
    }
    // Flat joints that break lower their nodes' intact counts after the
    // pass; a caller that keeps no break list gets that done here. The
    // crack paths are carried before the workers start, so the laws leave them.
    BorrowedPassLists borrowed;
    CrackConnectivity::HeldJointLinkList& heldJoints = borrowed.lists.heldJoints;
    heldJoints.clear();
    SpringForceSettings passCopy = settings;
    const SpringForceSettings* const passSettings = &passCopy;
    FlatJointBreakLists flatJointBreaks;
    if (!settings.flatJoint.breaks) {
        flatJointBreaks.resize(workers);
        passCopy.flatJoint.breaks = &flatJointBreaks;
    }
    passCopy.flatJoint.contact.connectivityCarried = true;
    passCopy.joint.fluid.connectivityCarried = true;
    passCopy.joint.heldJoints = &heldJoints;
    StimulatedAreaLists areaSprings;
    if (!settings.areaSprings) passCopy.areaSprings = &areaSprings;
    if (passCopy.areaSprings->size() < workers) passCopy.areaSprings->resize(workers);
    // What the workers read, kept from pass to pass and stored where it
    // changed: the workers of the last pass read those lines.
    using morvel::storeChanged;
    WorkerPass& pass = borrowed.lists.pass;
    storeChanged(pass.lattice, &lattice);
    storeChanged(pass.nodes, &lattice.nodeArray());
    storeChanged(pass.run, &lattice.runSettings());
    storeChanged(pass.statistics, &lattice.statistics());
    storeChanged(pass.model, &model);
    storeChanged(pass.settings, passSettings);
    storeChanged(pass.candidates, &candidates);
    if (clusterLogs) {
        if (clusterLogs->size() < workers) clusterLogs->resize(workers);
        for (ClusterVolumeLog& log : *clusterLogs) {
            log.clear();
            log.reserve(inlineCandidates);
        }
    }
    storeChanged(pass.clusterLogs, clusterLogs);
    storeChanged(pass.areaSprings, samplesArea(settings) ? passCopy.areaSprings : nullptr);
    {
        const morvelxd::IMPIDomain* domain = defaultProcessDomain();
        storeChanged(pass.ownSprings, domain && domain->isInitialized() ? domain->ownSpringCount() : int64_t(-1));
    }
    lattice.nodeArray().bind(); // the workers read the node store by index
    lattice.springs().bind();
    SpringGather& gather = lattice.forcePass().gather();
    gather.completeDue(lattice.nodeArray(), pool); // a gather the law of motion did not take
    gather.beginPass(int64_t(lattice.springs().size()), settings.spin);
    SpringIncidence& incidence = lattice.forcePass().incidence();
    incidence.resize(int64_t(lattice.springs().size()));
    // No writer of the ends runs between here and the springs' visits.
    const SpringEndsKey endsKey = SpringEndsKey::of(
        lattice.springs().store(), incidence, int64_t(lattice.springs().size()), int64_t(lattice.nodeArray().size()));
    storeChanged(pass.noteEnds, incidence.mustNoteStored(endsKey));
    storeChanged(pass.gather, &gather);
    // Beside a companion: the pass's intact springs without fluid joints
    // run on the pool while the calling thread runs the companion, before
    // any crack path moves (those springs read none); the other springs
    // once both are done. Otherwise the companion runs first, before any
    // loop takes its start.
    const bool beside = companion && pool && pool->getNumberOfThreads() > 0 && pass.ownSprings < 0;
    if (companion && !beside) companion->run();
    // The loops' shared tables are made once (the plain loop's).
    IntactPlainSprings& plain = borrowed.lists.plain;
    plain.beginPass(lattice, model, *passSettings);
    storeChanged(pass.plain, &plain);
    IntactVoronoiSprings& voronoi = borrowed.lists.voronoi;
    voronoi.beginPass(lattice, model, *passSettings, &plain);
    storeChanged(pass.voronoi, &voronoi);
    PressureOnlySprings& pressureOnly = borrowed.lists.pressureOnly;
    pressureOnly.beginPass(lattice, model, *passSettings, &plain);
    storeChanged(pass.pressureOnly, &pressureOnly);
    BrokenSprings& broken = borrowed.lists.broken;
    broken.beginPass(lattice, model, *passSettings, &plain);
    storeChanged(pass.broken, &broken);
    std::vector<LaterPiece>& later = borrowed.lists.later;
    later.clear();
    size_t laterCount = 0;
    if (beside) {
        const size_t participants = size_t(pool->getNumberOfThreads()) + 1;
        std::vector<LaterList>& laterOf = borrowed.lists.laterOf;
        if (laterOf.size() < participants) laterOf.resize(participants);
        BesidePass& besidePass = borrowed.lists.besidePass;
        ++besidePass.number;
        storeChanged(besidePass.pass, &pass);
        storeChanged(besidePass.companion, companion);
        storeChanged(besidePass.begin, lattice.springs().begin());
        storeChanged(besidePass.jointSprings, &borrowed.lists.jointSprings.of(model.fluidNetwork(), lattice.springs()));
        storeChanged(besidePass.otherKinds,
                     &borrowed.lists.otherKinds.of(lattice.springs().store(), int64_t(lattice.springs().size())));
        storeChanged(besidePass.later, &laterOf);
        storeChanged(besidePass.shares, springShares(lattice.springs(), int64_t(lattice.nodeArray().size()),
                                                     pool->getNumberOfThreads(), endsKey));
        {
            const int64_t length = besideRunLength(int64_t(lattice.springs().size()), int64_t(participants));
            besidePass.claims.prepare(besidePass.shares, length, callerRunLength(length));
        }
        std::vector<LaterRun>& runs = borrowed.lists.runs;
        // Every run is claimed once and writes its entry.
        runs.resize(size_t(besidePass.claims.runCount()));
        storeChanged(besidePass.runs, runs.data());
        try {
            pool->runRegion(besidePass);
        } catch (...) {
            FlatJointLaw::releaseEndNodes(lattice.nodeArray(), flatJointBreaks);
            throw;
        }
        // On the pool the participants' lists are the pieces as they stand
        // (the runs' entries, written by every participant, are not read);
        // fewer springs go on this thread run by run, in spring order.
        auto joined = [&laterOf, &besidePass](size_t p) { return laterOf[p].pass == besidePass.number; };
        for (size_t p = 0; p < participants; ++p)
            if (joined(p)) laterCount += laterOf[p].springs.size();
        if (laterCount >= laterOnPoolFrom) {
            for (size_t p = 0; p < participants; ++p)
                if (const size_t n = joined(p) ? laterOf[p].springs.size() : 0)
                    later.push_back(LaterPiece{laterOf[p].springs.data(), n, uint32_t(p)});
        } else if (laterCount > 0) {
            for (const LaterRun& run : runs)
                if (run.end > run.begin)
                    later.push_back(LaterPiece{laterOf[run.participant].springs.data() + run.begin, run.end - run.begin,
                                               run.participant});
        }
        // The companion changes no table the loops share (the intact loops
        // read them meanwhile), but it may change the clusters' state.
        broken.noteClusters(lattice.clusters());
    }
    // The springs left for after the companion, on the pool from 64 of them:
    // in the crack paths' region where the paths move there.
    LaterPass& laterPass = borrowed.lists.laterPass;
    storeChanged(laterPass.pass, &pass);
    storeChanged(laterPass.begin, lattice.springs().begin());
    storeChanged(laterPass.pieces, static_cast<const LaterPiece*>(later.data()));
    storeChanged(laterPass.pieceCount, later.size());
    storeChanged(laterPass.group, leftBatch);
    std::vector<LaterClaim>& laterClaims = borrowed.lists.laterClaims;
    if (laterClaims.size() < later.size()) laterClaims = std::vector<LaterClaim>(later.size());
    for (size_t p = 0; p < later.size(); ++p)
        laterClaims[p].next.store(0, std::memory_order_relaxed);
    storeChanged(laterPass.claims, laterClaims.data());
    const bool laterOnPool = beside && laterCount >= laterOnPoolFrom;
    try {
        // Cracks share end nodes: their paths move in spring order, here.
        const bool laterRan = CrackConnectivity::beforeForcePass(
            lattice.clusters(), lattice.springs(), lattice.nodeArray(), passCopy.flatJoint.contact.connectivity,
            passCopy.fluidActive, pass.ownSprings, heldJoints, laterOnPool ? &laterPass : nullptr,
            beside ? &borrowed.lists.besidePass.shares : nullptr);
        if (!beside) {
            const ListShares& shares = springShares(lattice.springs(), int64_t(lattice.nodeArray().size()),
                                                    pool ? pool->getNumberOfThreads() : 0, endsKey);
            runListPass(&forceRun, &pass, int64_t(lattice.springs().size()), lattice.springs().serialBelow(), pool,
                        &shares);
        } else if (!laterOnPool) {
            for (const LaterPiece& piece : later)
                runIndexRuns(pass, lattice.springs().begin(), piece.springs, piece.count, 0, 1);
        } else if (!laterRan) {
            pool->runRegion(laterPass);
        }
    } catch (...) {
        // Nothing is rolled back: the springs that broke keep their breaks;
        // no force of the pass reaches the nodes.
        FlatJointLaw::releaseEndNodes(lattice.nodeArray(), flatJointBreaks);
        CrackConnectivity::releaseHeldJoints(heldJoints);
        throw;
    }
    FlatJointLaw::releaseEndNodes(lattice.nodeArray(), flatJointBreaks);
    CrackConnectivity::releaseHeldJoints(heldJoints);
    if (pass.noteEnds) incidence.allStoredNoted(endsKey);
    if (!settings.areaSprings)
        StimulatedArea::addInSpringOrder(StimulatedAreaRecords::of(lattice), settings.stimulatedArea, areaSprings,
                                         samplesArea(settings));
}

void SpringForceWorkers::springForce(NodeArray& nodes, LatticeStatistics& statistics,
                                     const SpringForceSettings& settings, SpringWorkRecord& r,
                                     std::vector<SpringBreakCandidate>& candidates,
                                     ClusterVolumeLog* clusterVolumeChange, SpringGather* gather, int64_t slot) {
    SpringML& s = *r.spring;
    const uint32_t flags = s.flagWord();
    if (flags & Spring::INACTIVE) return;
    assert(((s.kindMask() & SpringStore::FlatJoint) != 0) == (s.getFlatJoint() != nullptr));
    assert(((s.kindMask() & SpringStore::Joint) != 0) == (s.getJointProp() != nullptr));
    switch (lawOf(s.kindMask(), flags)) {
    case SpringLaw::pressureOnly:
        pressureOnlySpring(settings, r);
        break;
    case SpringLaw::flatJoint:
        FlatJointLaw::apply(settings.flatJoint, nodes, r, settings.unitStep, clusterVolumeChange);
        break;
    case SpringLaw::joint:
        JointSpringLaw::apply(settings.joint, nodes, r, settings.unitStep, clusterVolumeChange);
        break;
    case SpringLaw::contact: {
        const size_t queued = candidates.size();
        if (!ContactLaw::apply(settings.flatJoint.contact, nodes, r, settings.unitStep, &candidates,
                               clusterVolumeChange)) {
            // Queued as a break candidate: last step's force stays, the slot
            // waits for the breakage's decision.
            if (candidates.size() > queued) candidates.back().slot = slot;
            return;
        }
        break;
    }
    }
    applySpringForce(nodes, statistics, settings, r, gather, slot);
}

void SpringForceWorkers::applySpringForce(NodeArray& nodes, LatticeStatistics& statistics,
                                          const SpringForceSettings& settings, const SpringWorkRecord& r,
                                          SpringGather* gather, int64_t slot) {
    SpringML& s = *r.spring;
    if (s.hasFlag(Spring::INACTIVE)) return;
    const bool spin = settings.spin;
    const bool flatJoint = (s.kindMask() & SpringStore::FlatJoint) != 0;
    assert(flatJoint == (s.getFlatJoint() != nullptr));
    // Forces on end 1 and end 2 (f1 = -f2) and the moments about them.
    DVect3 f2, m1, m2;
    if (flatJoint) {
        f2 = r.nodeForce2;
        m1 = r.nodeMoment1;
        m2 = r.nodeMoment2;
    } else {
        // F = Fn n + Fs pulls end 2 towards end 1 in tension; moment arm to the contact point.
        const DVect3 F = r.normal * r.normalForce + r.shearForce;
        s.normalForceRef() = F;
        f2 = F;
        if (spin) {
            const bool voronoi = isIntactVoronoi(s);
            m1 = (voronoi ? r.branch1 : r.halfBranch).cross(F);
            m2 = (voronoi ? r.branch2 : r.halfBranch).cross(F);
        }
    }
    if (gather) {
        gather->force(slot) = f2;
        if (spin) gather->setMoments(slot, m1, m2);
    } else {
        addForceAndMoment(*nodes[size_t(s.end1())], flatJoint ? r.nodeForce1 : -f2, m1, spin);
        addForceAndMoment(*nodes[size_t(s.end2())], f2, m2, spin);
    }
    if (r.thermalActive) s.setThermalValue(0.0);
    // Stimulated-area sums on the first and every sampled step (mechanics/StimulatedArea.cpp).
    const StimulatedAreaSettings& area = settings.stimulatedArea;
    if (samplesArea(settings)) {
        if (StimulatedAreaLists* lists = settings.areaSprings) {
            if (StimulatedArea::mayAdd(area, s))
                (*lists)[size_t(r.workerIndex) < lists->size() ? size_t(r.workerIndex) : 0].push_back(&s);
        } else {
            static const std::vector<Clust*> noClusters;
            const StimulatedAreaRecords records{statistics, nodes, settings.clusters ? *settings.clusters : noClusters};
            StimulatedArea::accumulateStimulatedAreaForces(records, area, s);
            StimulatedArea::accumulateMicrocrackArea(records, area, s);
        }
    }
}

void SpringForceWorkers::pressureOnlySpring(const SpringForceSettings& settings, SpringWorkRecord& r) {
    SpringML& s = *r.spring;
    r.normalForce = 0.0;
    r.shearForce = DVect3();
    if (FJoint* joint = s.getFluidElement())
        r.normalForce = PressureOnlyLaw::of(settings).normalForce(*joint, r.relativeVelocity, r.normal, s.area_,
                                                                  r.contactArea, s.matrixPressureRef());
}

} // namespace morvellattice
