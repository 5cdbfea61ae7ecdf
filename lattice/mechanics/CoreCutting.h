#pragma once
// What the two core removals share: the model-ready flag held down for
// their whole run, the cutting out of nodes (state bits set, both velocity
// records zeroed), the one lowering of a wall spring's end counts, and the
// cancel that is honoured only once the lattice is whole again.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"

#include "gorsk/Exception.h"

#include <array>
#include <cstdint>
#include <unordered_set>

namespace morvellattice {

class CoreCutting {
public:
    // Excavated and removed core, bits 30 and 31.
    static constexpr uint64_t removedCore = Node::bit(Node::Excavated) | Node::bit(Node::InRemovedCore);

    // Clears the model-ready flag; sets it again on every way out.
    class ReadyFlag {
    public:
        explicit ReadyFlag(Global& model) : model_(model) { model_.setModelReady(false); }
        ~ReadyFlag() { model_.setModelReady(true); }
        ReadyFlag(const ReadyFlag&) = delete;
        ReadyFlag& operator=(const ReadyFlag&) = delete;

    private:
        Global& model_;
    };

    // nodes: the lattice's, whose nodes the removal cuts out.
    explicit CoreCutting(NodeArray& nodes) : nodes_(nodes) {}

    // The lattice spring behind a list entry; Exception for any other.
    static SpringML& lattice(ISpring* reader) {
        auto* s = reader ? dynamic_cast<SpringML*>(reader->spring()) : nullptr;
        if (!s) throw Exception("Core removal: a cluster lists an element that is not a lattice spring");
        return *s;
    }
    // Both end nodes; Exception for an end outside the lattice,
    // std::out_of_range for a missing node.
    std::array<Node*, 2> ends(const SpringML& s) const {
        const int64_t count = int64_t(nodes_.size());
        if (s.end1() < 0 || s.end2() < 0 || s.end1() >= count || s.end2() >= count)
            throw Exception("Core removal: spring %1 names an end node outside the lattice (%2, %3 of %4 nodes)", s.id_,
                            s.end1(), s.end2(), count);
        return {&nodes_.checkedNode(s.end1()), &nodes_.checkedNode(s.end2())};
    }
    static void cutOut(Node& node, uint64_t bits) {
        node.state() |= bits;
        node.vel() = DVect3();
        node.angularVelocity() = DVect3();
    }
    // A spring that stays as the wall of the hole stops holding its ends:
    // their intact counts drop by one, once per spring and only when it
    // counted as intact.
    void openOnce(const SpringML& s) {
        if (!Lattice::countsAsIntact(s) || !opened_.insert(&s).second) return;
        for (Node* n : ends(s))
            __atomic_fetch_sub(&n->connectionCount(), 1, __ATOMIC_RELAXED);
    }
    // A cancel seen while the lattice was taken apart ends the run now.
    static void honourCancel(RunControl& run) {
        if (!run.pollEvents()) throw Exception("Cancel by user");
    }

private:
    NodeArray& nodes_;
    std::unordered_set<const SpringML*> opened_;
};

} // namespace morvellattice
