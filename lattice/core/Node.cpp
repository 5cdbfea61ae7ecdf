/*
 * Creates, copies and destroys lattice nodes and hands out their values in SI or field units. Cold
 * fields live in the node itself, the hot state in a NodeStore record reached through store_ and
 * slot_. A new or copied node takes a record in the nursery store and holds one reference on that
 * store, which the destructor gives back. The getters read either part and convert only the
 * returned copy.
 */
#include "core/Node.h"

#include "core/OutputUnits.h"

namespace morvellattice {

namespace {
DVect3 scaled(const DVect3& v, bool convert, double factor) { return convert ? v * factor : v; }
} // namespace

// Nodes hold nothing aligned beyond 8 bytes: 8-byte steps in the pool.
static_assert(alignof(Node) <= 8, "the node pool hands out 8-byte aligned records");
morvel::BlockMemory& Node::pool() {
    static morvel::BlockMemory memory(256000, "nodeMemory", 8);
    return memory;
}

namespace {
// The pool exists from the moment the library is loaded.
[[maybe_unused]] morvel::BlockMemory& nodePoolAtLoad = Node::pool();
} // namespace

Node::Node() {
    NodeStore* s = NodeStore::nursery();
    slot_ = storeSlot(s->appendNew());
    // Taken last, because appending or storeSlot may throw, and a node whose constructor failed
    // runs no destructor to give the reference back.
    s->retain();
    store_ = s;
}

Node::Node(const Node& o)
    : morvel::Thing(o), INode(o), kindValue_(o.kindValue_), auxIndex_(o.auxIndex_), sumCount_(o.sumCount_),
      springCount_(o.springCount_), regionNumber_(o.regionNumber_), mark_(o.mark_), regionFlag_(o.regionFlag_),
      valueSum_(o.valueSum_), temperature_(o.temperature_), boreholeLink_(o.boreholeLink_),
      stiffnessSum_(o.stiffnessSum_), restoredClusterId_(o.restoredClusterId_) {
    NodeStore* s = NodeStore::nursery();
    slot_ = storeSlot(s->appendCopy(*o.store_, o.slot_));
    s->retain();
    store_ = s;
}

// The node keeps its own slot, store and lock; only values are overwritten, so a binding to an
// array stays intact.
Node& Node::operator=(const Node& o) {
    if (this == &o) return *this;
    morvel::Thing::operator=(o);
    kindValue_ = o.kindValue_;
    auxIndex_ = o.auxIndex_;
    sumCount_ = o.sumCount_;
    valueSum_ = o.valueSum_;
    temperature_ = o.temperature_;
    springCount_ = o.springCount_;
    regionNumber_ = o.regionNumber_;
    regionFlag_ = o.regionFlag_;
    mark_ = o.mark_;
    boreholeLink_ = o.boreholeLink_;
    stiffnessSum_ = o.stiffnessSum_;
    restoredClusterId_ = o.restoredClusterId_;
    store_->copyRecord(slot_, *o.store_, o.slot_);
    return *this;
}

Node::~Node() {
    lock_.release();
    // Without a store: its array gave the reference back for it.
    if (store_) store_->release();
}

const void* Node::convertToType(uint32_t type) const {
    if (type == typeCode) return this;
    // INode is the second base and sits at another address than the node, so the pointer must be
    // adjusted before it becomes a void pointer.
    if (type == interfaceTypeCode) return static_cast<const INode*>(this);
    return Thing::convertToType(type);
}

DVect3 Node::velocity(bool fieldUnits) const { return scaled(vel(), fieldUnits, outunits::feetPerMetreVelocity); }

DVect3 Node::position(bool fieldUnits) const { return scaled(pos(), fieldUnits, outunits::feetPerMetre); }

double Node::temperature(bool fieldUnits) const { return outunits::shownTemperature(temperature_, fieldUnits); }

DVect3 Node::force(bool fieldUnits) const {
    const morvel::Accumulator(&f3)[3] = forceSum();
    const DVect3 f(f3[0].toDouble(), f3[1].toDouble(), f3[2].toDouble());
    return scaled(f, fieldUnits, outunits::poundForcePerNewton);
}

DVect3 Node::displacement(bool fieldUnits) const { return scaled(disp(), fieldUnits, outunits::inchesPerMetre); }

DVect3 Node::totalDisplacement(bool fieldUnits) const {
    return scaled(totalDisp(), fieldUnits, outunits::inchesPerMetre);
}

int32_t Node::regionNumber() const {
    // Stored 1000003 gives 3, as does stored 3; isPrimaryRegionNumber tells them apart. The unset
    // value -1 passes unchanged.
    return regionNumber_ < secondRegionFamily ? regionNumber_ : regionNumber_ - secondRegionFamily;
}

} // namespace morvellattice
