#include "mechanics/CrackConnectivity.h"

#include "assembly/Global.h"
#include "assembly/ModelBuildStages.h"
#include "core/BlockPass.h"
#include "core/FlatJoint.h"
#include "core/IMPIDomain.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/ProcessDomain.h"
#include "core/SpringList.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/SimplifiedLogic.h"
#include "mechanics/CrackPathExchange.h"
#include "mechanics/ListRuns.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "worrin/SpinWait.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

namespace morvellattice {

namespace {

// Spring-order passes only: the calling thread is alone with the nodes.
void setPathCluster(Node& node, Clust* cluster) { node.boreholeLink_ = cluster; }

} // namespace

bool CrackConnectivity::isUsable(const Clust* cluster) {
    if (!cluster || !cluster->active_) return false;
    return !(cluster->perforationCount_ > 0 && cluster->ballsPlugged_ == cluster->perforationCount_);
}

namespace {

// One crack's step of the path: its ends' distances and clusters after it.
struct PathStep {
    int32_t d1, d2;
    Clust* c1;
    Clust* c2;
    bool moved; // a distance changed: the farther end takes the nearer end's cluster
};

PathStep carryPath(const Node& end1, const Node& end2) {
    PathStep p{end1.mark_, end2.mark_, end1.boreholeLink_, end2.boreholeLink_, false};
    // Extend the shorter path by one crack step across the crack.
    const int32_t g = CrackConnectivity::isUsable(p.c1) ? p.d1 : 0;
    if (CrackConnectivity::isUsable(p.c2)) {
        if (g > 0) {
            if (p.d2 < 1)
                p.d2 = g + 1;
            else if (p.d2 + 1 < g)
                p.d1 = p.d2 + 1;
            else if (g + 1 < p.d2)
                p.d2 = g + 1;
        }
        if (g == 0 && p.d2 > 0) p.d1 = p.d2 + 1;
    } else if (g > 0) {
        p.d2 = g + 1;
    }
    p.moved = p.d1 != end1.mark_ || p.d2 != end2.mark_;
    if (p.moved) {
        if (p.d2 < p.d1)
            p.c1 = p.c2;
        else
            p.c2 = p.c1;
    }
    return p;
}

// The cluster joint is attached to after step p, null when it is left as
// it is: a joint without cluster, or with "connect to intersected" one on
// neither end's cluster, takes the active end's cluster, else the nearer one's.
Clust* attachedCluster(const FJoint& joint, const PathStep& p, const CrackConnectivitySettings& settings) {
    const Clust* before = joint.cluster_;
    if (before && !(settings.connectToIntersected && before != p.c1 && before != p.c2)) return nullptr;
    if (p.c1 && p.c2) {
        if (p.c1->active_ != p.c2->active_) return p.c1->active_ ? p.c1 : p.c2;
        return (p.d2 < p.d1) ? p.c2 : p.c1;
    }
    return p.c1 ? p.c1 : p.c2;
}

// The ends' distances and the farther end's cluster after a moved step p.
void applyPath(const PathStep& p, Node& end1, Node& end2) {
    if (p.d1 != end1.mark_) end1.setPathDistance(p.d1);
    if (p.d2 != end2.mark_) end2.setPathDistance(p.d2);
    if (p.d2 < p.d1)
        setPathCluster(end1, p.c1);
    else
        setPathCluster(end2, p.c2);
}

// update() with the crack's fluid joint given (null: none); the spring is
// read only to mark zones.
void carry(const SpringML& spring, FJoint* joint, Node& end1, Node& end2, const CrackConnectivitySettings& settings,
           bool markZones) {
    const PathStep p = carryPath(end1, end2);
    if (p.moved) applyPath(p, end1, end2);

    if (!joint) return;
    const Clust* before = joint->cluster_;
    if (Clust* chosen = attachedCluster(*joint, p, settings)) joint->setCluster(chosen);
    if (!before) return;

    // The sub-lattice zones of the cube around the crack: centre at its
    // mid-point, half edge 1.5 x its length.
    if (settings.subLatticeActive && settings.subLattice && markZones && !spring.isExcludedFromSubLattice() &&
        joint->cluster_) {
        const DVect3 centre = (end1.pos() + end2.pos()) * 0.5;
        sublattice::requestZones(*settings.subLattice, centre, 1.5 * (end1.pos() - end2.pos()).mag());
    }
}

} // namespace

void CrackConnectivity::update(SpringML& spring, Node& end1, Node& end2, const CrackConnectivitySettings& settings,
                               bool markZones) {
    carry(spring, spring.getFluidElement(), end1, end2, settings, markZones);
}

CrackConnectivitySettings CrackConnectivity::settingsOf(const ModelData* description, const Global* model) {
    CrackConnectivitySettings s;
    if (description) s.connectToIntersected = description->hydraulicallyConnectedToIntersectedHF;
    if (model) {
        s.simplifiedConnection = model->simplifiedLogic().active && model->simplifiedLogic().hydraulicallyConnected;
        s.subLatticeActive = model->subLattice() != nullptr && model->isSubLatticeActive();
        if (s.subLatticeActive) s.subLattice = model->subLattice();
    }
    return s;
}

void CrackConnectivity::refresh(NodeArray& nodes, SpringList& springs, const CrackConnectivitySettings& settings) {
    for (SpringML* s : springs) {
        if (!s) continue;
        const bool openedJoint = s->getJointProp() && !s->hasFlag(Spring::IMPERMEABLE_JOINT);
        if (s->brokenState() == 0 && !openedJoint) continue;
        update(*s, *nodes[size_t(s->end1())], *nodes[size_t(s->end2())], settings, true);
    }
}

namespace {

// Whether a flat joint has a failed element: its law carries the path
// across the spring on meeting the first one.
bool hasFailedElement(const FlatJoint* fj) {
    if (!fj || fj->contactCount_ <= 0 || !fj->contacts_) return false;
    for (int32_t i = 0; i < fj->contactCount_; ++i)
        if (fj->contacts_[i].state_ != 0) return true;
    return false;
}

constexpr uint8_t crackedKinds = SpringStore::Broken | SpringStore::Joint | SpringStore::FlatJoint;
constexpr uint32_t leftFlags = Spring::INACTIVE | Spring::SKIP_MECH | Spring::CORE_EDGE;
constexpr uint64_t inRemovedCore = Node::bit(Node::InRemovedCore);

// The law of a crack as the pass picks it (flat joint, joint, contact), none
// for a spring whose law would not carry a path across it.
enum class CrackLaw : uint8_t { none, contact, jointed, flat };

CrackLaw crackLaw(const SpringStore::Link& l, const SpringML& s, const FJoint* joint, const NodeStore::State* state,
                  bool usable) {
    CrackLaw law = CrackLaw::contact;
    if (l.kind & SpringStore::FlatJoint) {
        if ((!joint && !usable) || !hasFailedElement(s.getFlatJoint())) return CrackLaw::none;
        law = CrackLaw::flat;
    } else if (l.kind & SpringStore::Joint) {
        if (!joint || (l.flags & Spring::SUB_LATTICE)) return CrackLaw::none;
        law = CrackLaw::jointed;
    } else if (!joint && !usable) {
        return CrackLaw::none; // a crack without joint and no usable cluster: nothing moves
    }
    if ((state[size_t(l.end1)].word | state[size_t(l.end2)].word) & inRemovedCore) return CrackLaw::none;
    return law;
}

// Calls visit(k) for every spring k = ks[i], i in [from, to), of a crack
// kind that the pass does not leave, in order. Cracks are met far apart in
// memory: the springs ahead are fetched in steps, spring object and end
// nodes first, then its side records, then its fluid joint.
template <typename Visit>
void forEachCrack(const SpringStore::Link* links, SpringML* const* list, const NodeStore::State* state,
                  Node* const* nodeList, const int32_t* ks, int64_t from, int64_t to, Visit&& visit) {
    constexpr int64_t ring = 32, farAhead = 24, midAhead = 14, nearAhead = 6;
    int64_t queued[ring];
    int64_t scanned = from, found = 0;
    auto queueAhead = [&](int64_t done) {
        for (; found - done < farAhead && scanned < to; ++scanned) {
            const int64_t k = ks[scanned];
            const SpringStore::Link& l = links[k];
            if (!(l.kind & crackedKinds) || (l.flags & leftFlags)) continue;
            const SpringML* const s = list[k];
            if (!s) continue;
            // The side-record pointer follows area_.
            __builtin_prefetch(reinterpret_cast<const char*>(&s->area_) + sizeof(double));
            __builtin_prefetch(&state[size_t(l.end1)]);
            __builtin_prefetch(&state[size_t(l.end2)]);
            const Node* const n1 = nodeList[size_t(l.end1)];
            const Node* const n2 = nodeList[size_t(l.end2)];
            __builtin_prefetch(&n1->mark_);
            __builtin_prefetch(&n1->boreholeLink_);
            __builtin_prefetch(&n2->mark_);
            __builtin_prefetch(&n2->boreholeLink_);
            queued[found++ % ring] = k;
        }
    };
    for (int64_t done = 0;; ++done) {
        queueAhead(done);
        if (done == found) break;
        if (done + midAhead < found)
            __builtin_prefetch(&list[queued[(done + midAhead) % ring]]->sideRecords().fluidElement);
        if (done + nearAhead < found) __builtin_prefetch(list[queued[(done + nearAhead) % ring]]->getFluidElement());
        visit(queued[done % ring]);
    }
}

// The springs of a list's store with a crack kind bit (broken, jointed,
// flat-jointed), ascending: found again only when the store's kind edits
// moved (a break, a joint made or taken, records appended, copied or cut)
// or it is another store or size. Blocks of the store on the pool, each
// block's springs apart, joined in block order.
struct CrackList {
    static constexpr size_t block = 65536;
    std::vector<int32_t> springs;
    uint64_t serial = 0, edits = 0, breaks = 0;
    int64_t count = -1;
    std::vector<std::vector<int32_t>> blocks;
    std::vector<int64_t> broken; // scratch: the records broken since the list was made

    // Up to date for store with count records.
    void update(SpringStore& store, int64_t records) {
        const uint64_t nowEdits = store.edits(), nowBreaks = store.breaks();
        if (store.serial() == serial && nowEdits == edits && records == count) {
            if (nowBreaks == breaks) return;
            // Breaks alone: a break only puts a spring in.
            broken.clear();
            if (store.brokenSince(breaks, broken)) {
                breaks = nowBreaks;
                const SpringStore::Link* const links = store.link.data();
                for (const int64_t k : broken) {
                    if (k < 0 || k >= records || !(links[k].kind & crackedKinds)) continue;
                    const auto at = std::lower_bound(springs.begin(), springs.end(), int32_t(k));
                    if (at == springs.end() || *at != int32_t(k)) springs.insert(at, int32_t(k));
                }
                return;
            }
        }
        serial = store.serial();
        edits = nowEdits;
        breaks = nowBreaks;
        count = records;
        const SpringStore::Link* const links = store.link.data();
        blocks.resize((size_t(count) + block - 1) / block);
        runBlocks(size_t(count), block, [&](size_t from, size_t to) {
            std::vector<int32_t>& mine = blocks[from / block];
            mine.clear();
            for (size_t k = from; k < to; ++k)
                if (links[k].kind & crackedKinds) mine.push_back(int32_t(k));
            return size_t(count);
        });
        // Resized, not emptied and appended to: a list that grows by a break
        // at a time then keeps its storage.
        size_t total = 0;
        for (const std::vector<int32_t>& mine : blocks)
            total += mine.size();
        springs.resize(total);
        int32_t* at = springs.data();
        for (const std::vector<int32_t>& mine : blocks)
            at = std::copy(mine.begin(), mine.end(), at);
    }
};

// update() for one crack of the pass, noting in held the links its law
// reads as they were.
void carryAcross(const SpringML& s, FJoint* joint, CrackLaw law, Node& end1, Node& end2,
                 const CrackConnectivitySettings& settings, bool markZones,
                 CrackConnectivity::HeldJointLinkList& held) {
    Clust* const cluster = joint ? joint->cluster_ : nullptr;
    FJoint* const upstream = joint ? joint->upstream_ : nullptr;
    carry(s, joint, end1, end2, settings, markZones);
    if (law == CrackLaw::contact || !joint || (joint->cluster_ == cluster && joint->upstream_ == upstream)) return;
    // A joint law reads cluster and upstream link before its update, a
    // flat-joint law the upstream link only.
    held.push_back(CrackConnectivity::HeldJointLinks{joint, joint->cluster_, joint->upstream_});
    joint->upstream_ = upstream;
    if (law == CrackLaw::jointed) joint->cluster_ = cluster;
}

// A crack of the pass found by the threaded scan: spring index, law and
// whether its update changes anything on the lattice as the pass found it
// (code = 8 k + 2 law + changes), its end nodes and its fluid joint.
struct FoundCrack {
    int64_t code;
    int32_t end1, end2;
    FJoint* joint;
    int64_t spring() const { return code >> 3; }
    CrackLaw law() const { return CrackLaw((code >> 1) & 3); }
    bool changes() const { return (code & 1) != 0; }
};

// The cracks of consecutive springs from first, as one participant found them.
struct FoundRun {
    int64_t first;
    uint32_t participant;
    size_t begin, end; // in the participant's list
};

bool byJoint(const CrackConnectivity::HeldJointLinks& a, const CrackConnectivity::HeldJointLinks& b) {
    return std::less<const FJoint*>()(a.joint, b.joint);
}

// The threaded scan of a pass, a pool region: the participants claim blocks
// of consecutive springs and list each block's cracks in spring order, each
// with whether update() would change a distance, a path cluster or its
// joint's cluster if it ran on the lattice as it is. Reads only; with a
// phase after, the calling thread then makes the updates and the
// participants run the phase. The buffers are kept from pass to pass on
// the model thread.
struct CrackScan : morvel::ThreadObject {
    // What one participant found, on cache lines of its own; emptied by
    // its participant as it joins the scan, so a part whose scan number is
    // not the pass's was left by a participant that did not join it. The
    // number is stored (release) once the part is emptied: one that joins
    // late, while the updates of a phase after read the parts, empties a
    // part they then read as empty either way.
    struct alignas(64) Part {
        std::vector<FoundCrack> cracks;
        std::vector<FoundRun> runs;
        int64_t firstChange = -1; // the first changing crack's spring
        uint64_t scan = 0;
    };
    std::vector<Part> parts;     // per participant
    std::vector<FoundRun> order; // every run, in spring order
    std::vector<uint8_t> moved;  // per node: a path step of this pass moved it (kept all 0 between passes)
    std::vector<int32_t> movedNodes;
    CrackList crackList;

    // The pass's lattice and its cracks' springs [0, end).
    const int32_t* ks = nullptr;
    const SpringStore::Link* links = nullptr;
    SpringML* const* list = nullptr;
    const NodeStore::State* state = nullptr;
    Node* const* nodes = nullptr;
    size_t nodeCount = 0;
    int64_t end = 0;
    int64_t block = 0;
    bool usable = false;
    const CrackConnectivitySettings* settings = nullptr;
    bool markZones = false;
    CrackConnectivity::HeldJointLinkList* held = nullptr;
    size_t participants = 0;
    uint64_t scanNumber = 0; // of the pass; parts of other numbers are empty
    // A phase after the pass in the same region, once the calling thread
    // made the updates (for which it waits for the blocks done, or a
    // block's failure); updated: 1 made, 2 failed.
    morvel::ThreadObject* after = nullptr;
    int64_t blocks = 0;
    // Written by the participants during the scan: on lines apart from the
    // set-up above, which the calling thread then writes without taking
    // them back from the participants' caches.
    alignas(64) std::atomic<int64_t> blocksDone{0};
    std::atomic<bool> failed{false};
    std::atomic<int> updated{0};

    void run(uint32_t participant, uint32_t threads) override {
        try {
            scanBlocks(participant);
        } catch (...) {
            failed.store(true, std::memory_order_relaxed);
            if (participant == 0) updated.store(2, std::memory_order_release);
            throw;
        }
        if (!after) return;
        if (participant == 0) {
            // Every block's cracks are listed once the last claimed block is
            // done; a failed block is never done, and the region raises its
            // failure.
            for (morvel::SpinWait wait; blocksDone.load(std::memory_order_acquire) < blocks; wait.pause()) {
                if (failed.load(std::memory_order_relaxed)) {
                    updated.store(2, std::memory_order_release);
                    return;
                }
            }
            try {
                updatePaths();
            } catch (...) {
                updated.store(2, std::memory_order_release);
                throw;
            }
            updated.store(1, std::memory_order_release);
        } else {
            // A while: a participant kept waiting (or put off by the system)
            // leaves the phase to those inside rather than hold the region open.
            static const uint32_t afterWaitPauses = uint32_t(morvel::pausesPerMicrosecond() * afterWaitMicroseconds);
            int seen = 0;
            for (uint32_t k = 0; (seen = updated.load(std::memory_order_acquire)) == 0; ++k) {
                if (k == afterWaitPauses) return;
                morvel::cpuRelax();
            }
            if (seen != 1) return;
        }
        after->run(participant, threads);
    }
    static constexpr double afterWaitMicroseconds = 100.0;

    // The part of participant in this pass.
    const Part* partOf(size_t participant) const {
        const Part& part = parts[participant];
        return __atomic_load_n(&part.scan, __ATOMIC_ACQUIRE) == scanNumber ? &part : nullptr;
    }

    // Participant p takes blocks [ownFrom[p], ownTo[p]) first, the cracks
    // of its share of the springs (those the later pass gives it first),
    // then any block still left, from the last.
    std::vector<int64_t> ownFrom, ownTo;
    std::unique_ptr<std::atomic<bool>[]> taken; // per block
    int64_t takenSize = 0;

    void scanBlocks(uint32_t participant) {
        Part& part = parts[participant];
        part.cracks.clear();
        part.runs.clear();
        part.firstChange = -1;
        __atomic_store_n(&part.scan, scanNumber, __ATOMIC_RELEASE);
        for (int64_t b = ownFrom[participant]; b < ownTo[participant]; ++b)
            scanBlock(part, b, participant);
        for (int64_t b = blocks; b-- > 0;)
            scanBlock(part, b, participant);
    }

    void scanBlock(Part& part, int64_t b, uint32_t participant) {
        if (taken[b].load(std::memory_order_relaxed) || taken[b].exchange(true, std::memory_order_acq_rel)) return;
        std::vector<FoundCrack>& cracks = part.cracks;
        const int64_t from = b * block;
        const int64_t to = std::min(from + block, end);
        const size_t begin = cracks.size();
        int64_t first = part.firstChange;
        forEachCrack(links, list, state, nodes, ks, from, to, [&](int64_t k) {
            const SpringStore::Link& l = links[k];
            const SpringML* const s = list[k];
            FJoint* const joint = s->getFluidElement();
            const CrackLaw law = crackLaw(l, *s, joint, state, usable);
            if (law == CrackLaw::none) return;
            const PathStep p = carryPath(*nodes[size_t(l.end1)], *nodes[size_t(l.end2)]);
            const bool changes = p.moved || (joint && attachedCluster(*joint, p, *settings));
            if (changes && (first < 0 || k < first)) first = k;
            cracks.push_back(FoundCrack{8 * k + 2 * int64_t(law) + (changes ? 1 : 0), l.end1, l.end2, joint});
        });
        if (cracks.size() > begin) part.runs.push_back(FoundRun{ks[from], participant, begin, cracks.size()});
        part.firstChange = first;
        blocksDone.fetch_add(1, std::memory_order_release);
    }

    // The updates of the scan in spring order, on the calling thread (the
    // loop of beforeForcePass's serial path, made only where it changes
    // anything).
    void updatePaths();
};

void CrackScan::updatePaths() {
    int64_t firstChange = -1;
    for (size_t i = 0; i < participants; ++i) {
        const Part* const part = partOf(i);
        const int64_t first = part ? part->firstChange : -1;
        if (first >= 0 && (firstChange < 0 || first < firstChange)) firstChange = first;
    }
    if (firstChange < 0) return;

    // The cracks from the first changing one on, in spring order.
    order.clear();
    for (size_t i = 0; i < participants; ++i)
        if (const Part* const part = partOf(i)) order.insert(order.end(), part->runs.begin(), part->runs.end());
    std::sort(order.begin(), order.end(), [](const FoundRun& a, const FoundRun& b) { return a.first < b.first; });
    if (moved.size() < nodeCount) moved.resize(nodeCount, 0);
    uint8_t* const movedNode = moved.data();
    auto due = [movedNode](const FoundCrack& c) {
        return c.changes() || movedNode[size_t(c.end1)] || movedNode[size_t(c.end2)];
    };
    for (const FoundRun& run : order) {
        const FoundCrack* const found = parts[run.participant].cracks.data();
        if (found[run.end - 1].spring() < firstChange) continue;
        size_t i = run.begin;
        while (found[i].spring() < firstChange)
            ++i;
        // Any crack ahead may become due: the ends and joint of each are
        // fetched a few cracks ahead.
        constexpr size_t ahead = 16;
        for (; i < run.end; ++i) {
            if (i + ahead < run.end) {
                const FoundCrack& next = found[i + ahead];
                __builtin_prefetch(&nodes[size_t(next.end1)]->mark_);
                __builtin_prefetch(&nodes[size_t(next.end2)]->mark_);
                if (next.joint) __builtin_prefetch(&next.joint->cluster_);
            }
            const FoundCrack& c = found[i];
            if (!due(c)) continue;
            Node& n1 = *nodes[size_t(c.end1)];
            Node& n2 = *nodes[size_t(c.end2)];
            const int32_t d1 = n1.mark_, d2 = n2.mark_;
            const Clust* const b1 = n1.boreholeLink_;
            const Clust* const b2 = n2.boreholeLink_;
            carryAcross(*list[c.spring()], c.joint, c.law(), n1, n2, *settings, markZones, *held);
            if ((n1.mark_ != d1 || n1.boreholeLink_ != b1) && !movedNode[size_t(c.end1)]) {
                movedNode[size_t(c.end1)] = 1;
                movedNodes.push_back(c.end1);
            }
            if ((n2.mark_ != d2 || n2.boreholeLink_ != b2) && !movedNode[size_t(c.end2)]) {
                movedNode[size_t(c.end2)] = 1;
                movedNodes.push_back(c.end2);
            }
        }
    }
    for (const int32_t n : movedNodes)
        movedNode[size_t(n)] = 0;
    movedNodes.clear();
    std::sort(held->begin(), held->end(), byJoint);
}

thread_local CrackScan crackScan;

// The scan holds this pass's held list, settings and phase after it only
// while the pass runs, however it ends.
struct ScanOfPass {
    CrackScan& scan;
    ~ScanOfPass() {
        scan.after = nullptr;
        scan.held = nullptr;
        scan.settings = nullptr;
    }
};

// A split run's pass: the paths one process's pass gives. A crack across
// a cut reads its other end's path as the owner's pass leaves it at the
// crack's place in spring order, which holds what cracks inside the
// owner's box moved before it. So the pass runs first on the paths alone
// (dry, undone after): each rank notes the moves of its own nodes, and
// every rank learns all of them (CrackPathExchange). The next dry pass
// sets the ghost copies to the owners' moves at their places in spring
// order (each before the first crack after the move's: a rank's own
// springs keep one process's order); once the moves are those of
// the round before, the ghost copies see what one process's nodes see at
// every crack, and the pass runs for real on them. Each round fixes the
// moves up to one more crossing of a cut, so the rounds end; a pass
// without any move on any rank runs as it would on one process.
struct SplitPaths {
    // A ghost copy's move, by local index, in spring order.
    struct GhostMove {
        int64_t spring; // place in one process's spring order
        int32_t node;
        int32_t distance;
        Clust* cluster;
    };
    // A node's path before the dry pass first changed it.
    struct Saved {
        int32_t node;
        int32_t distance;
        Clust* cluster;
    };
    CrackPathExchange exchange;
    std::vector<CrackPathMove> own;
    std::vector<GhostMove> ghost;
    std::vector<Saved> saved;
    std::vector<uint8_t> touched; // per node (kept all 0 between passes)
};

thread_local SplitPaths splitPaths;

// A split run's spring k's place in one process's spring order; springs
// made since the split come after every other.
int64_t placeOf(const morvelxd::IMPIDomain& domain, int64_t k) {
    const int64_t place = domain.springFileNumber(k);
    return place >= 0 ? place : std::numeric_limits<int64_t>::max();
}

// visit(k, law) for every crack of the pass in spring order, each ghost
// move of paths set before the first crack whose place (placeOf) is beyond
// the move's, the rest after the last crack; setGhost(move) sets one.
template <typename Visit, typename SetGhost>
void splitSweep(const SplitPaths& paths, const morvelxd::IMPIDomain& domain, const SpringStore::Link* links,
                SpringML* const* list, const NodeStore::State* state, Node* const* nodeList, const int32_t* ks,
                int64_t crackEnd, bool usable, Visit&& visit, SetGhost&& setGhost) {
    const std::vector<SplitPaths::GhostMove>& ghost = paths.ghost;
    size_t next = 0;
    forEachCrack(links, list, state, nodeList, ks, 0, crackEnd, [&](int64_t k) {
        const CrackLaw law = crackLaw(links[k], *list[k], list[k]->getFluidElement(), state, usable);
        if (law == CrackLaw::none) return;
        if (next < ghost.size()) {
            const int64_t place = placeOf(domain, k);
            for (; next < ghost.size() && ghost[next].spring < place; ++next)
                setGhost(ghost[next]);
        }
        visit(k, law);
    });
    for (; next < ghost.size(); ++next)
        setGhost(ghost[next]);
}

// The dry passes until the moves settle, leaving the ghost moves of the
// real pass in paths; false when no rank moves any path (paths.ghost empty).
// changes: whether any crack here would change anything on the lattice as
// it is (else the first round's dry pass is left out).
bool settleSplitPaths(SplitPaths& paths, const morvelxd::IMPIDomain& domain, const std::vector<Clust*>& clusters,
                      const SpringStore::Link* links, SpringML* const* list, const NodeStore::State* state,
                      Node* const* nodeList, size_t nodeCount, const int32_t* ks, int64_t crackEnd, bool usable,
                      bool changes) {
    const int64_t ownNodes = domain.ownNodeCount();
    if (paths.touched.size() < nodeCount) paths.touched.resize(nodeCount, 0);
    uint8_t* const touched = paths.touched.data();
    auto save = [&](int32_t n) {
        if (touched[size_t(n)]) return;
        touched[size_t(n)] = 1;
        const Node& node = *nodeList[size_t(n)];
        paths.saved.push_back(SplitPaths::Saved{n, node.mark_, node.boreholeLink_});
    };
    auto setGhost = [&](const SplitPaths::GhostMove& m) {
        save(m.node);
        Node& node = *nodeList[size_t(m.node)];
        node.setPathDistance(m.distance);
        setPathCluster(node, m.cluster);
    };
    paths.ghost.clear();
    paths.exchange.restart();
    for (;;) {
        paths.own.clear();
        // No crack here that changes anything on the lattice as it is: no
        // own move in the first round.
        if (changes || paths.exchange.rounds() > 0)
            splitSweep(
                paths, domain, links, list, state, nodeList, ks, crackEnd, usable,
                [&](int64_t k, CrackLaw) {
                    const SpringStore::Link& l = links[k];
                    Node& n1 = *nodeList[size_t(l.end1)];
                    Node& n2 = *nodeList[size_t(l.end2)];
                    const PathStep p = carryPath(n1, n2);
                    if (!p.moved) return;
                    const int32_t d1 = n1.mark_, d2 = n2.mark_;
                    const Clust* const b1 = n1.boreholeLink_;
                    const Clust* const b2 = n2.boreholeLink_;
                    save(l.end1);
                    save(l.end2);
                    applyPath(p, n1, n2);
                    const int64_t place = placeOf(domain, k);
                    auto note = [&](int32_t n, const Node& node, int32_t d, const Clust* b) {
                        if (n >= ownNodes || (node.mark_ == d && node.boreholeLink_ == b)) return;
                        paths.own.push_back(CrackPathMove{place, domain.globalNodeId(n), node.mark_,
                                                          node.boreholeLink_ ? node.boreholeLink_->id() : -1});
                    };
                    note(l.end1, n1, d1, b1);
                    note(l.end2, n2, d2, b2);
                },
                setGhost);
        for (const SplitPaths::Saved& s : paths.saved) {
            Node& node = *nodeList[size_t(s.node)];
            node.setPathDistance(s.distance);
            setPathCluster(node, s.cluster);
            touched[size_t(s.node)] = 0;
        }
        paths.saved.clear();
        const bool settled = paths.exchange.gather(paths.own);
        const std::vector<CrackPathMove>& all = paths.exchange.gathered();
        // The first move of a round's first dry pass is one process's: a
        // pass with moves has them in every round after.
        if (all.empty() && paths.exchange.rounds() == 1) return false;
        if (settled) return true;
        // Each round settles at least one more move.
        if (size_t(paths.exchange.rounds()) > all.size() + 1)
            throw Exception("the crack paths of the split run do not settle (%1 moves, %2 rounds)", int64_t(all.size()),
                            int64_t(paths.exchange.rounds()));
        paths.ghost.clear();
        for (const CrackPathMove& m : all) {
            const int64_t n = domain.localNodeId(m.node);
            if (n < ownNodes || n >= int64_t(nodeCount)) continue;
            if (m.cluster > int32_t(clusters.size()))
                throw Exception("crack path move of node %1 names cluster %2 of %3", m.node, int64_t(m.cluster),
                                int64_t(clusters.size()));
            paths.ghost.push_back(SplitPaths::GhostMove{m.spring, int32_t(n), m.distance,
                                                        m.cluster >= 1 ? clusters[size_t(m.cluster - 1)] : nullptr});
        }
        std::stable_sort(
            paths.ghost.begin(), paths.ghost.end(),
            [](const SplitPaths::GhostMove& a, const SplitPaths::GhostMove& b) { return a.spring < b.spring; });
    }
}

// Fewer cracks go faster in spring order on the calling thread: each one
// there reads its spring, side records and joint one after the other (up
// to a microsecond), a region takes tens to start and end.
constexpr int64_t crackScanOnPoolFrom = 64;

} // namespace

bool CrackConnectivity::beforeForcePass(const std::vector<Clust*>& clusters, SpringList& springs, NodeArray& nodes,
                                        const CrackConnectivitySettings& settings, bool markZones, int64_t ownSprings,
                                        HeldJointLinkList& held, morvel::ThreadObject* after,
                                        const ListShares* shares) {
    held.clear();
    const bool zones = settings.subLatticeActive && markZones && settings.subLattice != nullptr;
    // Nodes and joints link only to the lattice's clusters.
    if (clusters.empty() && !zones) return false;
    // Without a usable cluster no path moves: only fluid joints change.
    const bool usable = anyUsable(clusters);

    springs.bind();
    nodes.bind();
    const SpringStore::Link* const links = springs.store().link.data();
    const NodeStore::State* const state = nodes.store().state.data();
    SpringML* const* const list = springs.empty() ? nullptr : &*springs.begin();
    Node* const* const nodeList = nodes.data();
    const int64_t count = int64_t(springs.size());
    const int64_t end = ownSprings >= 0 ? std::min(ownSprings, count) : count;

    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    CrackScan& scan = crackScan;
    scan.crackList.update(springs.store(), count);
    const int32_t* const ks = scan.crackList.springs.data();
    // The list ascends: a split run's own springs end inside it.
    const std::vector<int32_t>& cracks = scan.crackList.springs;
    const int64_t crackEnd = cracks.empty() || cracks.back() < end
                                 ? int64_t(cracks.size())
                                 : std::lower_bound(cracks.begin(), cracks.end(), end) - cracks.begin();
    // A split run with a usable cluster moves its paths as one process
    // does (settleSplitPaths); the real pass where any path moves on any
    // rank runs here.
    const morvelxd::IMPIDomain* const domain = ownSprings >= 0 && usable ? splitDomain() : nullptr;
    SplitPaths& paths = splitPaths;
    auto splitPass = [&] {
        splitSweep(
            paths, *domain, links, list, state, nodeList, ks, crackEnd, usable,
            [&](int64_t k, CrackLaw law) {
                const SpringStore::Link& l = links[k];
                SpringML* const s = list[k];
                carryAcross(*s, s->getFluidElement(), law, *nodeList[size_t(l.end1)], *nodeList[size_t(l.end2)],
                            settings, markZones, held);
            },
            [&](const SplitPaths::GhostMove& m) {
                Node& node = *nodeList[size_t(m.node)];
                node.setPathDistance(m.distance);
                setPathCluster(node, m.cluster);
            });
        std::sort(held.begin(), held.end(), byJoint);
    };
    if (pool && pool->getNumberOfThreads() > 0 && !zones && crackEnd >= crackScanOnPoolFrom) {
        // Threaded: the participants find the cracks and which of them would
        // change anything on the lattice as it is. Up to the first such crack
        // every update is a no-op; from there on the updates run in spring
        // order on this thread, but only for the cracks that change something
        // or have an end that an update before them in this pass moved: any
        // other one meets its ends and joint as the scan found them, and its
        // update changes nothing. The result is that of the loop below.
        const size_t participants = size_t(pool->getNumberOfThreads()) + 1;
        if (scan.parts.size() < participants) scan.parts.resize(participants);
        // Each participant empties its own part (those lines are its).
        ++scan.scanNumber;
        const ScanOfPass pass{scan};
        scan.ks = ks;
        scan.links = links;
        scan.list = list;
        scan.state = state;
        scan.nodes = nodeList;
        scan.nodeCount = nodes.size();
        scan.end = crackEnd;
        scan.usable = usable;
        scan.settings = &settings;
        scan.markZones = markZones;
        scan.held = &held;
        // Blocks of 32 to 2048 cracks, about 8 per participant.
        scan.block = std::clamp<int64_t>(crackEnd / int64_t(8 * participants), 32, 2048);
        // The region's start publishes these to the participants: plain
        // stores, not fences that each wait for a line the last scan's
        // participants hold.
        scan.participants = participants;
        scan.blocks = (crackEnd + scan.block - 1) / scan.block;
        if (scan.takenSize < scan.blocks) {
            scan.takenSize = std::max<int64_t>(scan.blocks, 2 * scan.takenSize);
            scan.taken.reset(new std::atomic<bool>[size_t(scan.takenSize)]);
        }
        for (int64_t b = 0; b < scan.blocks; ++b)
            scan.taken[b].store(false, std::memory_order_relaxed);
        scan.ownFrom.assign(participants, 0);
        scan.ownTo.assign(participants, 0);
        const bool byShares = shares && shares->shares == participants && shares->bound[0] == 0;
        for (size_t p = 0; p < participants; ++p) {
            if (!byShares) {
                scan.ownFrom[p] = scan.blocks * int64_t(p) / int64_t(participants);
                scan.ownTo[p] = scan.blocks * int64_t(p + 1) / int64_t(participants);
                continue;
            }
            // The blocks that start among the cracks of share p.
            auto firstCrackFrom = [&](int64_t spring) {
                return int64_t(std::lower_bound(ks, ks + crackEnd, spring) - ks);
            };
            scan.ownFrom[p] = (firstCrackFrom(shares->bound[p]) + scan.block - 1) / scan.block;
            scan.ownTo[p] = (firstCrackFrom(shares->bound[p + 1]) + scan.block - 1) / scan.block;
        }
        scan.blocksDone.store(0, std::memory_order_relaxed);
        scan.failed.store(false, std::memory_order_relaxed);
        scan.updated.store(0, std::memory_order_relaxed);
        // A split run settles its paths with the other ranks before any
        // update: the caller runs its phase after.
        scan.after = domain ? nullptr : after;
        pool->runRegion(scan);
        if (scan.after) return true;
        if (domain) {
            // The scan tells whether any crack here changes anything.
            bool changes = false;
            for (size_t i = 0; i < participants; ++i)
                if (const CrackScan::Part* const part = scan.partOf(i)) changes |= part->firstChange >= 0;
            if (settleSplitPaths(paths, *domain, clusters, links, list, state, nodeList, nodes.size(), ks, crackEnd,
                                 usable, changes)) {
                splitPass();
                return false;
            }
        }
        scan.updatePaths();
        return false;
    }
    if (domain && settleSplitPaths(paths, *domain, clusters, links, list, state, nodeList, nodes.size(), ks, crackEnd,
                                   usable, true)) {
        splitPass();
        return false;
    }

    forEachCrack(links, list, state, nodeList, ks, 0, crackEnd, [&](int64_t k) {
        const SpringStore::Link& l = links[k];
        SpringML* const s = list[k];
        FJoint* const joint = s->getFluidElement();
        const CrackLaw law = crackLaw(l, *s, joint, state, usable);
        if (law == CrackLaw::none) return;
        carryAcross(*s, joint, law, *nodeList[size_t(l.end1)], *nodeList[size_t(l.end2)], settings, markZones, held);
    });
    std::sort(held.begin(), held.end(), byJoint);
    return false;
}

void CrackConnectivity::releaseHeldJoint(const HeldJointLinkList& held, FJoint& joint) {
    if (held.empty()) return;
    const auto it = std::lower_bound(held.begin(), held.end(), &joint, [](const HeldJointLinks& h, const FJoint* j) {
        return std::less<const FJoint*>()(h.joint, j);
    });
    if (it == held.end() || it->joint != &joint) return;
    joint.cluster_ = it->cluster;
    joint.upstream_ = it->upstream;
}

void CrackConnectivity::releaseHeldJoints(HeldJointLinkList& held) {
    for (const HeldJointLinks& h : held) {
        h.joint->cluster_ = h.cluster;
        h.joint->upstream_ = h.upstream;
    }
    held.clear();
}

} // namespace morvellattice

namespace morvellattice {

void CrackConnectivity::updateCrackConnectivity(NodeArray& nodes, const ModelData* description, const Global* model,
                                                SpringML& spring, bool markZones) const {
    update(spring, *nodes[size_t(spring.end1())], *nodes[size_t(spring.end2())], settingsOf(description, model),
           markZones);
}

void CrackConnectivity::refreshCrackConnectivity(NodeArray& nodes, SpringList& springs, const ModelData* description,
                                                 const Global* model) const {
    refresh(nodes, springs, settingsOf(description, model));
}

} // namespace morvellattice
