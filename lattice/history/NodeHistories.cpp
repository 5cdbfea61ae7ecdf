/*
 * Samples the velocity, displacement or total displacement of one lattice node. A sample resolves
 * the stored index through boundNode() and picks an axis or the vector's length from the history
 * code; without a node it yields 0. attach() carries the binding over to another lattice and
 * archive() through a saved state, both working on the node index and the active flag.
 */
#include "history/NodeHistories.h"

#include "assembly/Global.h"
#include "assembly/ModelBuildStages.h"
#include "core/Archive.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "model/History.h"

namespace morvellattice {

void NodeHist::setNode(int64_t index) {
    nodeIndex_ = index;
    active_ = index >= 0;
}

const Node* NodeHist::boundNode() const {
    if (!active_ || !lattice_ || nodeIndex_ < 0 || nodeIndex_ >= int64_t(lattice_->nodeArray().size())) return nullptr;
    return lattice_->nodeArray()[size_t(nodeIndex_)];
}

double NodeHist::component(const DVect3& v, int32_t axis) { return axis < 3 ? v[axis] : v.mag(); }

void NodeHist::attach(Global* model) {
    ILattice* next = model ? model->getLattice() : nullptr;
    if (active_) {
        // The old position has to be read before lattice_ is replaced, because boundNode() looks
        // the index up in lattice_.
        const Node* old = boundNode();
        nodeIndex_ = old && next ? mechanics::findClosestNode(*next, old->pos(), History()) : -1;
        active_ = nodeIndex_ >= 0;
    }
    lattice_ = next;
}

void NodeHist::archive(Archive& ar, morvelxd::IMPIDomain* domain) {
    archiveActive(ar, domain);
    int64_t index = nodeIndex_;
    if (ar.isStore() && domain) {
        const bool own = index >= 0 && index < domain->ownNodeCount();
        index = own ? domain->globalNodeId(index) : -1;
        reduceId(index, domain);
    }
    ar.archiveInt64(index);
    if (!ar.isStore()) {
        nodeIndex_ = index;
        if (index < 0) active_ = false;
    }
}

double VelHist::value() {
    const Node* n = boundNode();
    // Code 2 gives axis 1, the y component; code 58 asks for component 3, the length.
    return n ? component(n->vel(), code_ == 58 ? 3 : code_ - 1) : 0.0;
}

double DispHist::value() {
    const Node* n = boundNode();
    return n ? component(n->disp(), code_ == 59 ? 3 : code_ - 4) : 0.0;
}

double TotalDispHist::value() {
    const Node* n = boundNode();
    return n ? component(n->totalDisp(), code_ - 29) : 0.0;
}

} // namespace morvellattice
