#include "mechanics/CrackConnectivity.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "model/ModelData.h"

#include "worrin/ThreadPool.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace morvellattice {

namespace {

std::atomic<CrackConnectivity::ZoneMarker> zoneMarker{nullptr};

// Node mutexes, striped by node address. Two nodes of one stripe share a
// mutex, which is then taken once.
constexpr size_t stripeCount = 4096;
std::array<std::mutex, stripeCount> nodeMutexes;

size_t stripeOf(const Node* node) { return (reinterpret_cast<uintptr_t>(node) / 64) % stripeCount; }

class NodePairLock {
public:
    NodePairLock(const Node& a, const Node& b) {
        size_t i = stripeOf(&a), j = stripeOf(&b);
        if (j < i) std::swap(i, j);
        first_ = &nodeMutexes[i];
        second_ = (i == j) ? nullptr : &nodeMutexes[j];
        first_->lock();
        if (second_) second_->lock();
    }
    ~NodePairLock() {
        if (second_) second_->unlock();
        first_->unlock();
    }
    NodePairLock(const NodePairLock&) = delete;
    NodePairLock& operator=(const NodePairLock&) = delete;

private:
    std::mutex* first_;
    std::mutex* second_;
};

void setPathCluster(Node& node, Clust* cluster) {
    node.lock_.acquire();
    node.boreholeLink_ = cluster;
    node.lock_.release();
}

} // namespace

void CrackConnectivity::setZoneMarker(ZoneMarker marker) { zoneMarker.store(marker); }

bool CrackConnectivity::isUsable(const Clust* cluster) {
    if (!cluster || !cluster->active_) return false;
    return !(cluster->perforationCount_ > 0 && cluster->ballsPlugged_ == cluster->perforationCount_);
}

void CrackConnectivity::update(SpringML& spring, Node& end1, Node& end2, const CrackConnectivitySettings& settings,
                               bool markZones) {
    NodePairLock hold(end1, end2);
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

namespace {
struct RefreshPass {
    Lattice* lattice;
    const CrackConnectivitySettings* settings;
};
} // namespace

void CrackConnectivity::refresh(Lattice& lattice, const CrackConnectivitySettings& settings) {
    RefreshPass pass{&lattice, &settings};
    lattice.stores().springs.run(
        [](SpringList::Iterator& first, SpringList::Iterator& last, uint32_t, uint32_t, void* data) {
            const RefreshPass& p = *static_cast<RefreshPass*>(data);
            NodeArray& nodes = p.lattice->nodeArray();
            for (SpringList::Iterator it = first; it != last; ++it) {
                SpringML& s = **it;
                const bool openedJoint = s.getJointProp() && !s.hasFlag(Spring::IMPERMEABLE_JOINT);
                if (s.brokenState() == 0 && !openedJoint) continue;
                update(s, *nodes[size_t(s.end1())], *nodes[size_t(s.end2())], *p.settings, true);
            }
        },
        &pass, true, morvel::ThreadPool::global_);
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
