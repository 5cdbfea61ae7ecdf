// Transfer of the cracks of an old lattice onto a newly generated one
// (adaptive resolution, import of an initial state).
//
// Three passes over the new springs: the crossings of old cracks (threaded),
// the break decisions in spring order against the loose-node criterion
// (calling thread), then the state of the nearest old crack, fluid joints
// and connectivity path (threaded). Splitting the decisions out keeps the
// intact-spring counts, and so the result, independent of the thread count.

#include "mechanics/CrackTransfer.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "assembly/ModelTransferStages.h"
#include "cells/SpringBucket.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidPassSupport.h"
#include "geometry/Util.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"
#include "worrin/ThreadPool.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace morvellattice {

namespace {

constexpr int64_t springsPerProgressReport = 1000;

// target takes over source's fluid state (source may belong to the old
// lattice); then V = V0 = pi l^2 w f, l target's mean pipe length.
void takeOverFluidState(FJoint& target, const FJoint& source, double volumeFactor) {
    target.aperture_ = source.aperture_;
    target.pressure_ = source.pressure_;
    target.proppantConcentration_ = source.proppantConcentration_;
    target.saturation_ = source.saturation_;
    target.temperature_ = source.temperature_;
    target.setFluidFraction(source.twoFluid().fluidFraction);
    if (source.hasLeakoff() || target.hasLeakoff()) {
        FJointLeakoff& leakoff = target.editLeakoff();
        leakoff.leakoffStartTime = source.leakoff().leakoffStartTime;
        leakoff.leakoffVolume = source.leakoff().leakoffVolume;
    }
    if (source.hasThermal() || target.hasThermal())
        target.editThermal().heatTotal.fromDouble(source.thermal().heatTotal.toDouble());
    target.volume_ = fluidpass::storageArea(target, volumeFactor) * target.aperture_;
    target.oldVolume_ = target.volume_;
}
constexpr int closestAny = 0;
constexpr int closestWithFluidJoint = 1;
constexpr int closestWithoutFluidJoint = 2;

// Process-wide values of one transfer, set by the driver before the passes
// and only read by the workers (except the progress counter, worker 0's).
struct TransferState {
    const Lattice* oldLattice = nullptr;
    double oldResolution = 0.0; // m
    bool copyPath = false;
    bool connectedOnly = false;
    int32_t looseNodeCriterion = 0;
    double volumeFactor = 0.0;
    const Global* model = nullptr; // the model the new lattice belongs to
    FluidJoint* network = nullptr; // the current model's, null without fluid flow
    morvel::IKernelOutput* output = nullptr;
    RunControl* run = nullptr;                           // the lattice's, for the event check of the progress
    QHash<QString, Clust*> clustersByIndex;              // new clusters by printable index
    std::unordered_map<const Clust*, Clust*> clusterMap; // old cluster -> new cluster of that index, or null
    // Per new spring: position, among the sorted old cracks of its cell, of
    // the first crack it crosses (-1 none), then of the first crack whose
    // crack counter it may take (-1: the spring is not broken).
    std::vector<int32_t> firstCrossing;
    std::vector<int32_t> firstCounted;
    // Per new node: list position of the spring that last wrote its path.
    std::vector<int64_t> pathWriter;
    int64_t progressCount = 0;
    int64_t progressTotal = 0; // springs handled by both threaded passes
};

TransferState& transferState() {
    static TransferState state;
    return state;
}

// Releases the per-run parts and the old lattice on every way out.
struct TransferScope {
    ~TransferScope() {
        TransferState& st = transferState();
        st.oldLattice = nullptr;
        st.model = nullptr;
        st.network = nullptr;
        st.output = nullptr;
        st.run = nullptr;
        st.clusterMap.clear();
        st.firstCrossing = std::vector<int32_t>();
        st.firstCounted = std::vector<int32_t>();
        st.pathWriter = std::vector<int64_t>();
    }
};

Node& endNode(const NodeArray& nodes, int64_t index, const SpringML& spring) {
    if (index < 0 || size_t(index) >= nodes.size() || !nodes[size_t(index)])
        throw Exception("Crack transfer: spring %1 ends at node %2, outside the %3 nodes", spring.id_, index,
                        int64_t(nodes.size()));
    return *nodes[size_t(index)];
}

// Worker 0 counts the springs it handled; every 1000th it reports
// count / total x 100 x workers (at most 100: worker 0 may take more than
// its share of chunks) and lets the interface process its events.
void reportProgress(TransferState& st, uint32_t worker, uint32_t workers) {
    if (worker != 0) return;
    ++st.progressCount;
    if (st.progressCount % springsPerProgressReport != 0 || st.progressTotal <= 0) return;
    const double share = double(st.progressCount) / double(st.progressTotal) * 100.0 * double(workers);
    if (st.output) st.output->progress(int(std::min(share, 100.0)), QString());
    st.run->pollEvents();
}

// The broken old springs (with connectedOnly, only those connected to a
// cluster) listed in the old spring cell holding m, by id.
void collectOldCracks(const TransferState& st, const DVect3& m, std::vector<const SpringML*>& out) {
    out.clear();
    const Lattice& old = *st.oldLattice;
    const SpringBucket* cells = old.springCells();
    if (!cells || !cells->grid().hasCells()) return;
    const int32_t cell = cells->grid().cellOf(m);
    if (cell < 0 || cell >= cells->cellCount()) return;
    for (const Spring* p : cells->cell(cell)) {
        const SpringML* a = static_cast<const SpringML*>(p);
        if (a->brokenState() == 0) continue;
        if (st.connectedOnly && !old.hasActiveFluidJoint(a)) continue;
        out.push_back(a);
    }
    std::sort(out.begin(), out.end(), [](const SpringML* x, const SpringML* y) { return x->id_ < y->id_; });
}

// Whether the segment f..g (unit direction u from f to g) crosses the plane
// of old crack a within half its spring radius of its midpoint c:
// P = g + t u on the plane through c normal to a, |P - c| <= r / 2.
bool crossesOldCrack(const TransferState& st, const SpringML& a, const DVect3& f, const DVect3& g, const DVect3& u) {
    const NodeArray& oldNodes = st.oldLattice->nodeArray();
    const Node& a1 = endNode(oldNodes, a.end1(), a);
    const Node& a2 = endNode(oldNodes, a.end2(), a);
    const DVect3 c = (a1.pos() + a2.pos()) * 0.5;
    const DVect3 along = a2.pos() - a1.pos();
    const double length = along.mag();
    const DVect3 n = length > 0.0 ? along / length : along;
    const double r = st.oldResolution * 0.5 * (a1.sizeFactor() + a2.sizeFactor());
    if (!Util::linePlaneIntersection(c, n, f, g)) return false;
    double t = 0.0;
    if (!Util::linePlaneIntersect(c, n, g, u, t)) return false;
    return (g + u * t - c).mag() <= 0.5 * r;
}

// Geometry of a new spring: its end nodes, midpoint and unit direction f -> g.
struct NewSpring {
    Node* f = nullptr;
    Node* g = nullptr;
    DVect3 m;
    DVect3 u;
};

NewSpring geometryOf(const NodeArray& nodes, const SpringML& v) {
    NewSpring n;
    n.f = &endNode(nodes, v.end1(), v);
    n.g = &endNode(nodes, v.end2(), v);
    n.m = (n.f->pos() + n.g->pos()) * 0.5;
    const DVect3 d = n.g->pos() - n.f->pos();
    const double length = d.mag();
    n.u = length > 0.0 ? d / length : d;
    return n;
}

struct PassData {
    Lattice* lattice = nullptr;
    const CrackTransfer* transfer = nullptr;
};

void crossingChunk(SpringList::Iterator& first, SpringList::Iterator& last, uint32_t worker, uint32_t workers,
                   void* data) {
    Lattice& lattice = *static_cast<PassData*>(data)->lattice;
    TransferState& st = transferState();
    const SpringList::Iterator begin = lattice.springs().begin();
    std::vector<const SpringML*> cracks;
    for (SpringList::Iterator it = first; it != last; ++it) {
        reportProgress(st, worker, workers);
        if (!*it) continue;
        const size_t index = size_t(it - begin);
        const SpringML& v = **it;
        // A spring broken before the transfer takes the counters of every crack it meets.
        if (v.brokenState() != 0) {
            st.firstCounted[index] = 0;
            continue;
        }
        if (v.getJointProp()) continue;
        const NewSpring n = geometryOf(lattice.nodeArray(), v);
        collectOldCracks(st, n.m, cracks);
        for (size_t k = 0; k < cracks.size(); ++k) {
            if (crossesOldCrack(st, *cracks[k], n.f->pos(), n.g->pos(), n.u)) {
                st.firstCrossing[index] = int32_t(k);
                break;
            }
        }
    }
}

void transferChunk(SpringList::Iterator& first, SpringList::Iterator& last, uint32_t worker, uint32_t workers,
                   void* data) {
    const PassData& pass = *static_cast<PassData*>(data);
    pass.transfer->transferCracks(*pass.lattice, first, last, worker, workers);
}

// Path distance and cluster of a new node, kept from the spring latest in
// list order (as a pass in that order would leave them).
void copyPath(TransferState& st, int64_t nodeIndex, Node& node, int64_t springPosition, const Node& oldNode,
              Clust* cluster) {
    node.lock_.acquire();
    int64_t& writer = st.pathWriter[size_t(nodeIndex)];
    if (writer < springPosition) {
        writer = springPosition;
        node.mark_ = oldNode.mark_;
        node.boreholeLink_ = cluster;
    }
    node.lock_.release();
}

Clust* mappedCluster(const TransferState& st, const Clust* oldCluster) {
    if (!oldCluster) return nullptr;
    const auto it = st.clusterMap.find(oldCluster);
    return it != st.clusterMap.end() ? it->second : nullptr;
}

} // namespace

void CrackTransfer::transferCracksFromOldModel(Lattice& lattice, Global* model, const Global& oldModel,
                                               bool initialState, bool connectedOnly) const {
    const Lattice* old = oldModel.L();
    if (!old) throw Exception("Lattice::transferCracksFromOldModel: the old model has no lattice");
    transferCracksFromLattice(lattice, model, *old, oldModel.geometry().resolution, initialState, connectedOnly);
}

void CrackTransfer::transferCracksFromLattice(Lattice& lattice, Global* model, const Lattice& oldLattice,
                                              double oldResolution, bool initialState, bool connectedOnly) const {
    if (!model) throw Exception("Lattice::transferCracksFromOldModel needs a model");
    // A lattice holds its own cracks already (and the passes would read what they write).
    if (&oldLattice == &lattice) return;
    TransferScope scope;
    TransferState& st = transferState();
    st.oldLattice = &oldLattice;
    st.oldResolution = oldResolution;
    st.copyPath = !initialState;
    st.connectedOnly = connectedOnly;
    st.looseNodeCriterion = model->mechanics().looseNodeCriterion;
    st.volumeFactor = model->fluid().fluidVolumeFactor;
    st.model = model;
    st.network = model->fluidNetwork();
    st.output = model->output();
    st.run = &lattice.runControl();

    lattice.statistics().brokenSpringCount.store(oldLattice.brokenSpringCount());

    // New clusters by printable index (a later equal index wins), and each
    // old cluster's counterpart, resolved here so that the workers only read.
    st.clustersByIndex.clear();
    for (Clust* cluster : lattice.wells().clusters)
        st.clustersByIndex.insert(cluster->getPrintableIndex(), cluster);
    st.clusterMap.clear();
    for (Clust* cluster : oldLattice.clusters())
        st.clusterMap[cluster] = st.clustersByIndex.value(cluster->getPrintableIndex(), nullptr);

    st.firstCrossing.assign(lattice.springs().size(), -1);
    st.firstCounted.assign(lattice.springs().size(), -1);
    st.pathWriter.assign(lattice.nodeArray().size(), -1);
    st.progressCount = 0;
    st.progressTotal = 2 * int64_t(lattice.springs().size());

    PassData data;
    data.lattice = &lattice;
    data.transfer = this;
    lattice.springs().run(&crossingChunk, &data, true, morvel::ThreadPool::global_);

    // Breaks in spring order: a crossing spring breaks while both its end
    // nodes keep more intact springs than the criterion.
    for (size_t i = 0; i < lattice.springs().size(); ++i) {
        const int32_t k = st.firstCrossing[i];
        if (k < 0) continue;
        SpringML& v = *lattice.springs()[i]; // not null: the crossing pass saw it
        Node& f = *lattice.nodeArray()[size_t(v.end1())];
        Node& g = *lattice.nodeArray()[size_t(v.end2())];
        if (v.brokenState() != 0 || v.getJointProp() || f.connectionCount() <= st.looseNodeCriterion ||
            g.connectionCount() <= st.looseNodeCriterion)
            continue;
        v.setBrokenState(1);
        __atomic_fetch_sub(&f.connectionCount(), 1, __ATOMIC_RELAXED);
        __atomic_fetch_sub(&g.connectionCount(), 1, __ATOMIC_RELAXED);
        st.firstCounted[i] = k + 1;
    }

    lattice.springs().run(&transferChunk, &data, true, morvel::ThreadPool::global_);
}

void CrackTransfer::transferCracks(Lattice& lattice, SpringList::Iterator& first, SpringList::Iterator& last,
                                   uint32_t worker, uint32_t workers) const {
    TransferState& st = transferState();
    const Lattice& old = *st.oldLattice;
    const SpringList::Iterator begin = lattice.springs().begin();
    std::vector<const SpringML*> cracks;
    for (SpringList::Iterator it = first; it != last; ++it) {
        reportProgress(st, worker, workers);
        if (!*it) continue;
        const int64_t position = int64_t(it - begin);
        SpringML& v = **it;
        const NewSpring n = geometryOf(lattice.nodeArray(), v);

        // A broken spring takes the larger crack counter of the old cracks it meets.
        const int32_t counted = st.firstCounted[size_t(position)];
        if (counted >= 0) {
            collectOldCracks(st, n.m, cracks);
            for (size_t k = size_t(counted); k < cracks.size(); ++k) {
                const SpringML& a = *cracks[k];
                if (v.breakStamp() < a.breakStamp() && a.hasFlag(Spring::BREAK_STAMPED))
                    v.setBreakStamp(a.breakStamp(), false);
            }
        }

        if (v.brokenState() == 0 && !v.getJointProp()) {
            // Intact rock: no opening, the matrix pressure of the nearest old rock.
            v.setAperture(0.0);
            v.setInitialAperture(0.0);
            if (const SpringML* rock = old.findClosestSpring(n.m, closestWithoutFluidJoint))
                v.matrixPressureRef() = rock->matrixPressureRef();
            continue;
        }

        if (!v.getFluidElement() && st.network && !v.hasFlag(Spring::SUB_LATTICE))
            st.network->createFJoint(v, *st.model, lattice, true, 0.0);
        const SpringML* b = old.findClosestSpring(n.m, closestWithFluidJoint);
        if (!b) b = old.findClosestSpring(n.m, closestAny);
        if (!b) continue;

        v.setBreakTime(b->breakTime());
        v.matrixPressureRef() = b->matrixPressureRef();
        v.setAperture(b->apertureValue());
        v.setInitialAperture(b->initialAperture());
        if (b->getFluidElement() && v.getFluidElement())
            takeOverFluidState(*v.getFluidElement(), *b->getFluidElement(), st.volumeFactor);

        if (!st.copyPath) continue;
        const Node& old1 = endNode(old.nodeArray(), b->end1(), *b);
        const Node& old2 = endNode(old.nodeArray(), b->end2(), *b);
        Clust* cluster1 = mappedCluster(st, old1.boreholeLink_);
        copyPath(st, v.end1(), *n.f, position, old1, cluster1);
        copyPath(st, v.end2(), *n.g, position, old2, mappedCluster(st, old2.boreholeLink_));
        if (v.getFluidElement()) v.getFluidElement()->setCluster(cluster1);
    }
}

} // namespace morvellattice
