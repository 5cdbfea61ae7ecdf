#include "mechanics/CrackConnectivity.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/FlatJoint.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "model/ModelData.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>

namespace morvellattice {

namespace {

std::atomic<CrackConnectivity::ZoneMarker> zoneMarker{nullptr};

// Spring-order passes only: the calling thread is alone with the nodes.
void setPathCluster(Node& node, Clust* cluster) { node.boreholeLink_ = cluster; }

} // namespace

void CrackConnectivity::setZoneMarker(ZoneMarker marker) { zoneMarker.store(marker); }

bool CrackConnectivity::isUsable(const Clust* cluster) {
    if (!cluster || !cluster->active_) return false;
    return !(cluster->perforationCount_ > 0 && cluster->ballsPlugged_ == cluster->perforationCount_);
}

void CrackConnectivity::update(SpringML& spring, Node& end1, Node& end2, const CrackConnectivitySettings& settings,
                               bool markZones) {
    const int32_t d1Before = end1.mark_, d2Before = end2.mark_;
    int32_t d1 = d1Before, d2 = d2Before;
    Clust* c1 = end1.boreholeLink_;
    Clust* c2 = end2.boreholeLink_;

    // Extend the shorter path by one crack step across the crack.
    const int32_t g = isUsable(c1) ? d1 : 0;
    if (isUsable(c2)) {
        if (g > 0) {
            if (d2 < 1)
                d2 = g + 1;
            else if (d2 + 1 < g)
                d1 = d2 + 1;
            else if (g + 1 < d2)
                d2 = g + 1;
        }
        if (g == 0 && d2 > 0) d1 = d2 + 1;
    } else if (g > 0) {
        d2 = g + 1;
    }
    if (d1 != d1Before) end1.setPathDistance(d1);
    if (d2 != d2Before) end2.setPathDistance(d2);
    if (d1 != d1Before || d2 != d2Before) {
        // The farther node follows the cluster of the nearer one.
        if (d2 < d1) {
            c1 = c2;
            setPathCluster(end1, c1);
        } else {
            c2 = c1;
            setPathCluster(end2, c2);
        }
    }

    FJoint* joint = spring.getFluidElement();
    if (!joint) return;
    Clust* before = joint->cluster_;
    if (!before || (settings.connectToIntersected && before != c1 && before != c2)) {
        Clust* chosen = nullptr;
        if (c1 && c2) {
            if (c1->active_ != c2->active_)
                chosen = c1->active_ ? c1 : c2;
            else
                chosen = (d2 < d1) ? c2 : c1;
        } else {
            chosen = c1 ? c1 : c2;
        }
        if (chosen) joint->setCluster(chosen);
        if (!before) return;
    }

    const ZoneMarker marker = zoneMarker.load();
    if (settings.subLatticeActive && markZones && marker && !spring.isExcludedFromSubLattice()) {
        const Clust* attached = joint->cluster_;
        if (attached) {
            const DVect3 centre = (end1.pos() + end2.pos()) * 0.5;
            marker(*attached, centre, 1.5 * (end1.pos() - end2.pos()).mag());
        }
    }
}

CrackConnectivitySettings CrackConnectivity::currentSettings(const Lattice& lattice) {
    CrackConnectivitySettings s;
    if (lattice.runSettings().modelData)
        s.connectToIntersected = lattice.runSettings().modelData->hydraulicallyConnectedToIntersectedHF;
    if (Global* model = Global::instance()) {
        s.simplifiedConnection = model->simplifiedLogic().active && model->simplifiedLogic().hydraulicallyConnected;
        s.subLatticeActive = model->subLattice() != nullptr && model->isSubLatticeActive();
    }
    return s;
}

void CrackConnectivity::refresh(Lattice& lattice, const CrackConnectivitySettings& settings) {
    NodeArray& nodes = lattice.nodeArray();
    for (SpringML* s : lattice.stores().springs) {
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

} // namespace

void CrackConnectivity::beforeForcePass(Lattice& lattice, const CrackConnectivitySettings& settings, bool markZones,
                                        int64_t ownSprings, HeldJointLinkList& held) {
    held.clear();
    const std::vector<Clust*>& clusters = lattice.clusters();
    const bool zones = settings.subLatticeActive && markZones && zoneMarker.load();
    // Nodes and joints link only to the lattice's clusters.
    if (clusters.empty() && !zones) return;
    // Without a usable cluster no path moves: only fluid joints change.
    const bool usable = anyUsable(clusters);

    SpringList& springs = lattice.stores().springs;
    NodeArray& nodes = lattice.nodeArray();
    springs.bind();
    nodes.bind();
    const SpringStore::Link* const links = springs.store().link.data();
    const NodeStore::State* const state = nodes.store().state.data();
    SpringML* const* const list = springs.empty() ? nullptr : &*springs.begin();
    Node* const* const nodeList = nodes.data();
    const int64_t count = int64_t(springs.size());
    const int64_t end = ownSprings >= 0 ? std::min(ownSprings, count) : count;
    constexpr uint8_t cracked = SpringStore::Broken | SpringStore::Joint | SpringStore::FlatJoint;
    constexpr uint32_t left = Spring::INACTIVE | Spring::SKIP_MECH | Spring::CORE_EDGE;
    constexpr uint64_t inRemovedCore = Node::bit(Node::InRemovedCore);

    // Cracks are met far apart in memory: the springs ahead are found in the
    // kind masks and fetched in steps, spring object and end nodes first,
    // then its side records, then its fluid-joint link.
    constexpr int64_t ring = 32, farAhead = 24, midAhead = 14, nearAhead = 6;
    int64_t queued[ring];
    int64_t scanned = 0, found = 0;
    auto queueAhead = [&](int64_t done) {
        for (; found - done < farAhead && scanned < end; ++scanned) {
            const SpringStore::Link& l = links[scanned];
            if (!(l.kind & cracked) || (l.flags & left)) continue;
            const SpringML* const s = list[scanned];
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
            queued[found++ % ring] = scanned;
        }
    };
    for (int64_t done = 0;; ++done) {
        queueAhead(done);
        if (done == found) break;
        if (done + midAhead < found) __builtin_prefetch(&list[queued[(done + midAhead) % ring]]->sideRecords().link);
        if (done + nearAhead < found)
            __builtin_prefetch(&list[queued[(done + nearAhead) % ring]]->sideRecords().link.get());
        const int64_t k = queued[done % ring];
        const SpringStore::Link& l = links[k];
        SpringML* const s = list[k];
        FJoint* const joint = s->getFluidElement();
        // The law of the spring, as the pass picks it: flat joint, joint, contact.
        enum { contact, jointed, flat } law = contact;
        if (l.kind & SpringStore::FlatJoint) {
            if ((!joint && !usable) || !hasFailedElement(s->getFlatJoint())) continue;
            law = flat;
        } else if (l.kind & SpringStore::Joint) {
            if (!joint || (l.flags & Spring::SUB_LATTICE)) continue;
            law = jointed;
        } else if (!joint && !usable) {
            continue; // a crack without joint and no usable cluster: nothing moves
        }
        if ((state[size_t(l.end1)].word | state[size_t(l.end2)].word) & inRemovedCore) continue;

        Clust* const cluster = joint ? joint->cluster_ : nullptr;
        FJoint* const upstream = joint ? joint->upstream_ : nullptr;
        update(*s, *nodeList[size_t(l.end1)], *nodeList[size_t(l.end2)], settings, markZones);
        if (law == contact || !joint || (joint->cluster_ == cluster && joint->upstream_ == upstream)) continue;
        // A joint law reads cluster and upstream link before its update, a
        // flat-joint law the upstream link only.
        held.push_back(HeldJointLinks{joint, joint->cluster_, joint->upstream_});
        joint->upstream_ = upstream;
        if (law == jointed) joint->cluster_ = cluster;
    }
    std::sort(held.begin(), held.end(), [](const HeldJointLinks& a, const HeldJointLinks& b) {
        return std::less<const FJoint*>()(a.joint, b.joint);
    });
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

void Lattice::updateCrackConnectivity(SpringML& spring, bool markZones) {
    CrackConnectivity::update(spring, *stores_.nodes[size_t(spring.end1())], *stores_.nodes[size_t(spring.end2())],
                              CrackConnectivity::currentSettings(*this), markZones);
}

void Lattice::refreshCrackConnectivity() {
    CrackConnectivity::refresh(*this, CrackConnectivity::currentSettings(*this));
}

} // namespace morvellattice
