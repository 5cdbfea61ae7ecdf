// Springs of a sub-lattice zone: made from the Voronoi contacts of its nodes
// when the zone is first activated, linked to the main lattice around them,
// and cut by the model's joint sets on every activation.

#include "sublattice/ZoneSB.h"

#include "sublattice/Face.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"
#include "sublattice/SubLatticeReach.h"

#include "assembly/Global.h"
#include "assembly/ModelBuildStages.h"
#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/BlockPass.h"
#include "core/IMPIDomain.h"
#include "core/JointProp.h"
#include "core/LatticeStepViews.h"
#include "core/NeighboringNode.h"
#include "core/NodeSB.h"
#include "core/ProcessDomain.h"
#include "core/SpringList.h"
#include "core/SpringML.h"
#include "core/SpringSB.h"
#include "geometry/Util.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace morvellattice {

namespace {

constexpr int inactiveBit = 31;     // in no built zone yet
constexpr int buildingBit = 41;     // node of the zone being built (within buildSprings)
constexpr int drivenBit = 44;       // moved by the main lattice
constexpr int eventInterval = 5000; // contact records between event checks
constexpr int neighbourCapacity = 10000;
constexpr double neighbourBoxFactor = 1.1; // of the zone's x edge

// The model of the sub-lattice that owns grid.
Global& modelOf(const GridSB& grid, const char* operation) {
    // A grid without owner and an owner without model end in the same exception, so callers can
    // use the returned reference unchecked.
    const Lattice* owner = grid.owner();
    Global* g = owner ? owner->model() : nullptr;
    if (!g) throw Exception("%1 needs a model", operation);
    return *g;
}

Lattice& mainLattice(const Global& global, const char* operation) {
    Lattice* main = global.L();
    if (!main) throw Exception("%1 needs the main lattice", operation);
    return *main;
}

// The process domain when the grid's nodes are split over processes.
morvelxd::IMPIDomain* splitDomainOf(const NodeArray& nodes) {
    // A domain that is not initialised counts as none: callers test only for null and then take
    // the unsplit path.
    morvelxd::IMPIDomain* domain = nodes.domain();
    return domain && domain->isInitialized() ? domain : nullptr;
}

// First contact record of list not used yet that points at node other.
ConnectivityPoint* unusedTwin(NodeConnectivity& list, uint64_t other) {
    // Skipping used records lets two nodes that share several contacts pair them off one by one,
    // each record serving a single spring.
    for (ConnectivityPoint& q : list.points)
        if (!q.used && q.other == other) return &q;
    return nullptr;
}

} // namespace

void ZoneSB::createNodeSprings(int32_t a, std::vector<SpringSB*>& newSprings) {
    std::vector<NodeConnectivity>& contacts = grid_->connectivity();
    if (a < 0 || size_t(a) >= contacts.size()) throw std::out_of_range("invalid vector subscript");
    NodeArray& nodes = grid_->nodes();
    // Split run: a spring with neither end node in this rank's box is left
    // to the others; the kept ones are keyed by the fine cell of their
    // midpoint and filed in the sub-lattice exchange.
    morvelxd::IMPIDomain* domain = splitDomainOf(nodes);
    morvelxd::IDomainInterComm* comm = domain ? defaultProcessCommunicator() : nullptr;
    if (domain && !comm) throw Exception("A run split over processes has no ghost communicator for its sub-lattice");
    RunControl& run = modelOf(*grid_, "ZoneSB::createNodeSprings").runControl();
    int64_t count = 0;
    // contacts[a] is not resized here, so its records stay in place.
    for (ConnectivityPoint& q : contacts[size_t(a)].points) {
        if (q.used) continue;
        if (q.other >= contacts.size()) throw std::out_of_range("invalid vector subscript");
        NodeConnectivity& b = contacts[size_t(q.other)];
        // A contact is stored once on each of its nodes. For a = 3 with a record to 7, the list of
        // 7 is searched for an unused record to 3; both are marked, so when 7 is visited later its
        // record is skipped and the pair yields one spring, not two.
        ConnectivityPoint* twin = unusedTwin(b, uint64_t(a));
        if (twin) twin->used = 1;
        if ((++count + 1) % eventInterval == 0) run.pollEvents();
        // Without a twin no spring is made, and q stays unused because it is marked only below
        // this point.
        if (!twin) continue;

        q.used = 1;
        contacts[size_t(a)].flag = 1;
        b.flag = 1;
        ++count;
        int64_t globalId = -1;
        if (domain) {
            if (size_t(a) >= nodes.size() || q.other >= nodes.size() || !nodes[size_t(a)] || !nodes[size_t(q.other)])
                throw std::out_of_range("invalid vector subscript");
            const DVect3& p1 = nodes[size_t(a)]->pos();
            const DVect3& p2 = nodes[size_t(q.other)]->pos();
            const double e1[3] = {p1.x(), p1.y(), p1.z()};
            const double e2[3] = {p2.x(), p2.y(), p2.z()};
            // The records are already marked used here, so a contact left to another process is
            // not tried again from its other node. No spring has been allocated and no grid index
            // taken yet.
            if (domain->springSBOwnership(e1, e2) == 0) continue;
            // The midpoint does not depend on which end is a, so the key names the same fine cell
            // from whichever node the spring is made.
            const DVect3 mid = (p1 + p2) * 0.5;
            const double m[3] = {mid.x(), mid.y(), mid.z()};
            globalId = domain->cellKeyOfPoint(m);
            if (globalId < 0) throw Exception("A sub-lattice spring's midpoint lies outside the model box");
        }
        SpringSB* spring = new SpringSB;
        const int64_t gridIndex = int64_t(grid_->takeSpringIndex());
        // In a split run the id is the position the spring is about to take in springs_: with 12
        // springs present it gets 12, which is also the size() - 1 registered with the domain
        // after the push. The grid counter advances in both cases, but its value is used only in
        // an unsplit run.
        spring->id_ = domain ? int64_t(springs_.size()) : gridIndex;
        spring->setEnd1(a);
        spring->setEnd2(int64_t(q.other));
        spring->setArea(q.area);
        spring->setContactPoint(q.point);
        spring->setFlags(spring->getFlags() | Spring::SUB_LATTICE);
        // From here the zone owns the spring; newSprings only borrows the pointer, which dangles
        // once deleteSprings has run.
        springs_.push_back(spring);
        if (domain) {
            domain->addSpringSBId(index_, int32_t(springs_.size() - 1), globalId);
            comm->addSpringSBToMaps(spring);
        }
        newSprings.push_back(spring);
    }
}

void ZoneSB::createAllNodeSprings(std::vector<SpringSB*>& newSprings) {
    for (int32_t a : nodeIndices_)
        createNodeSprings(a, newSprings);
}

void ZoneSB::collectFaceNodes(double distance) {
    // From empty sides, so that a build that failed later can be repeated.
    for (Face* face : faces_)
        if (face) face->clearSideNodes(*this);
    for (int32_t index : nodeIndices_) {
        const DVect3 p = getGridNode(uint32_t(index))->pos();
        for (Face* face : faces_) {
            // A face that has no list for this zone's side is left out, as is an empty face slot.
            if (!face || !face->sideNodes(*this)) continue;
            const DVect3* c = face->corners();
            // Three corners give the normal and the fourth the point on the plane. The absolute
            // distance accepts nodes on either side of the plane, and a node near an edge or
            // corner of the box joins the list of each face it is close to.
            const DVect3 n = (c[0] - c[1]).unit().cross((c[0] - c[2]).unit());
            if (std::fabs(Util::distanceToPlane(n, c[3], p)) <= distance) face->addSideNode(*this, index);
        }
    }
}

void ZoneSB::addNeighboringNodes() {
    const char* op = "ZoneSB::addNeighboringNodes";
    const Global& global = modelOf(*grid_, op);
    const Lattice& main = mainLattice(global, op);
    const NodeBucket* cells = main.nodeCells();
    if (!cells) throw Exception("%1 needs the main lattice's node cell space", op);
    const NodeArray& mainNodes = main.nodeArray();
    // With a model resolution of 2.0 the reach is 2.1 along each axis. A main node offset by (2,
    // 2, 2) therefore counts although it is about 3.46 away; the test further down is per axis,
    // not on the length.
    const double reach = subLatticeNeighbourReach * global.resolution();
    // One buffer serves all nodes of the zone; only the first n entries are valid after each
    // search.
    std::vector<int> found(static_cast<size_t>(neighbourCapacity));
    for (int32_t index : nodeIndices_) {
        NodeSB* node = getGridNode(uint32_t(index));
        node->clearNeighbours();
        const DVect3 p = node->pos();
        const int n = cells->findNodesInRange(mainNodes, -1.0, p, reach, found.data(), neighbourCapacity);
        // A count equal to the capacity is refused as well, so 9999 is the largest accepted result
        // and a completely filled buffer is never used.
        if (n > neighbourCapacity - 1) throw Exception("'addNeighboringNodes()' buffer overflow!");

        // The nearest main node of each octant around p.
        int64_t slot[8];
        double distance[8];
        // A slot of -1 means that no main node was found in that octant. The distances start at
        // the largest double so that the first candidate wins.
        std::fill(slot, slot + 8, int64_t(-1));
        std::fill(distance, distance + 8, std::numeric_limits<double>::max());
        for (int f = 0; f < n; ++f) {
            const int q = found[size_t(f)];
            if (q < 0 || size_t(q) >= mainNodes.size()) throw std::out_of_range("invalid vector subscript");
            const DVect3& o = mainNodes[size_t(q)]->pos();
            // The cells hold nodes beyond the cube too, which ones depends
            // on how the cells fall (another process's cell space is laid
            // over its own box).
            if (std::fabs(o.x() - p.x()) > reach || std::fabs(o.y() - p.y()) > reach ||
                std::fabs(o.z() - p.z()) > reach)
                continue;
            const int octant = neighborOctant(p, o);
            const double d = (o - p).mag();
            // The strict comparison keeps the first node found when two in one octant are equally
            // far.
            if (d < distance[octant]) {
                slot[octant] = q;
                distance[octant] = d;
            }
        }
        std::vector<NeighboringNode*> neighbours;
        for (int k = 0; k < 8; ++k)
            if (slot[k] >= 0) neighbours.push_back(new NeighboringNode(uint64_t(slot[k]), distance[k]));
        // The list is built in octant order and the stable sort keeps that order between equal
        // distances, so ties come out the same way on every run. At most eight entries remain,
        // fewer near the border of the main lattice.
        std::stable_sort(neighbours.begin(), neighbours.end(), [](const NeighboringNode* x, const NeighboringNode* y) {
            return x->distance() < y->distance();
        });
        node->setNeighbours(std::move(neighbours));
    }
}

void GridSB::collectCrossingSprings(std::vector<SpringSB*>& springs) {
    if (springs.empty()) return;
    // Chunks of 1000 for more than 19 of them, else some 20 chunks.
    constexpr size_t chunk = 1000;
    const size_t count = springs.size();
    // 50000 springs give 50 blocks of 1000. 5000 springs give 5000 / 20 = 250 per block, hence 20
    // blocks. Below 20 springs the division yields 0, and the lower bound of 1 keeps the block
    // size valid.
    const size_t block = count / chunk > 19 ? chunk : std::max<size_t>(1, count / 20);
    SpringSB* const* list = springs.data();
    const NodeArray& nodes = nodes_;
    // Blocks share the node array for reading and each handles its own range of the list, so the
    // list must not hold the same spring twice.
    runBlocks(count, block, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            SpringSB& s = *list[i];
            const int64_t e1 = s.end1();
            const int64_t e2 = s.end2();
            if (e1 < 0 || e2 < 0 || size_t(e1) >= nodes.size() || size_t(e2) >= nodes.size())
                throw std::out_of_range("invalid vector subscript");
            s.collectCrossingSprings(nodes[size_t(e1)]->pos(), nodes[size_t(e2)]->pos());
        }
        return count;
    });
}

void ZoneSB::buildSprings(std::vector<SpringSB*>* newSprings) {
    if (active_ || nodeIndices_.empty()) return;
    const char* op = "ZoneSB::buildSprings";
    Global& global = modelOf(*grid_, op);
    Lattice& main = mainLattice(global, op);
    Lattice* sub = grid_->owner();
    if (!sub) throw Exception("%1 needs the sub-lattice that owns the grid", op);
    ModelData* model = main.runSettings().modelData;
    if (!model) throw Exception("%1 needs the main lattice's model description", op);

    // Springs kept from an earlier activation skip this block, so contacts, face lists and
    // main-lattice links are worked out once, while everything after it runs on each activation.
    if (springs_.empty()) {
        std::vector<SpringSB*> scratch;
        std::vector<SpringSB*>& made = newSprings ? *newSprings : scratch;
        // The caller's list may already hold springs of other zones. If it has 40 and this zone
        // adds 25, only entries 40 to 64 are copied to fresh and searched for crossings.
        const size_t first = made.size();
        collectFaceNodes(global.finestResolution());
        createAllNodeSprings(made);
        std::vector<SpringSB*> fresh(made.begin() + std::ptrdiff_t(first), made.end());
        grid_->collectCrossingSprings(fresh);
        // Has to precede the seam pass below: that pass can call copyFromMainLattice, which throws
        // for a node without main-lattice neighbours.
        addNeighboringNodes();
    }

    std::vector<Spring*> working;
    working.reserve(springs_.size());
    // The list is typed as const ISpring, but its entries are SpringSB objects the zone owns. The
    // passes below change them, hence the casts.
    for (const ISpring* s : springs_)
        working.push_back(const_cast<SpringSB*>(static_cast<const SpringSB*>(s)));
    for (int32_t index : nodeIndices_) {
        NodeSB* node = getGridNode(uint32_t(index));
        // The mark lets the neighbour search below recognise this zone's nodes by one bit test
        // instead of looking up each index in the node list.
        node->state() |= Node::bit(buildingBit);
        for (int c = 0; c < 3; ++c) {
            node->forceSum()[c].reset();
            node->momentSum()[c].reset();
        }
        node->state() &= ~Node::bit(inactiveBit);
    }
    // Takes the mark off on every way out of the function, exceptions included. A mark left behind
    // would make a later build of another zone pick up springs that do not touch it.
    struct Unmark {
        ZoneSB& zone;
        ~Unmark() {
            for (int32_t index : zone.nodeIndices_)
                zone.getGridNode(uint32_t(index))->state() &= ~Node::bit(buildingBit);
        }
    } unmark{*this};

    // Springs that active neighbours made towards this zone's nodes, in zone
    // index order so that the list does not depend on the set's hashing.
    const DVect3 centre = box_.centre();
    // Half-width, not width: for a cubic zone with edge 10 centred at 5 the box runs from -6 to
    // 16, so it extends 6 beyond each face and takes in the adjoining zones. Only the x edge is
    // measured.
    const double h = neighbourBoxFactor * (box_.upper().x() - box_.lower().x());
    const GridSB::ZoneSet around = grid_->zonesInBox(DCube(centre - DVect3(h), centre + DVect3(h)));
    std::vector<ZoneSB*> neighbours(around.begin(), around.end());
    std::sort(neighbours.begin(), neighbours.end(),
              [](const ZoneSB* x, const ZoneSB* y) { return x->index_ < y->index_; });
    NodeArray& nodes = grid_->nodes();
    const uint64_t building = Node::bit(buildingBit);
    for (const ZoneSB* z : neighbours) {
        // This also leaves out the zone being built, should the set contain it: its flag is still
        // false, and its own springs are in working already.
        if (!z->active_) continue;
        for (const ISpring* is : z->springs_) {
            SpringSB* s = const_cast<SpringSB*>(static_cast<const SpringSB*>(is));
            // One end in this zone is enough; the spring stays in the list and ownership of its
            // zone and is only worked on here.
            if ((grid_->gridNode(uint32_t(s->end1()))->state() & building) ||
                (grid_->gridNode(uint32_t(s->end2()))->state() & building))
                working.push_back(s);
        }
    }

    // The model's joint sets and in-situ stress on the working springs.
    SpringBucket cells;
    cells.fill(working, grid_->nodeCells(), nodes, global.resolution() * global.springModel().springSearchFactor, false,
               global.runControl());
    main.seamPasses().applySeams(main, &global, nullptr, &working, nodes, box_.lower().x(), box_.upper().x(),
                                 box_.lower().y(), box_.upper().y(), box_.lower().z(), box_.upper().z(),
                                 model->subgridAddDxfSeamsWithNeighborInfo ? this : nullptr);
    sub->cadLayersView().addCadJointLayers(*sub, cells, nodes, false, true);
    // An empty list stands in for the main-lattice springs in the next two calls, which get the
    // springs to treat through working.
    SpringList none;
    generation::addLayerJointSets(*sub, none, &working, cells, nodes);
    // Runs after the seam, CAD and layer passes, so that it sees the joints all three have put on
    // the working springs.
    mechanics::assignJointProperties(main, global, *model, none, &working, nodes, global.calibration().calibrationMode);

    // Every sub-lattice node restarts from the main lattice's state. A plain
    // lattice owner (no sub-lattice run) has no state to take.
    auto* run = dynamic_cast<SBLattice*>(sub);
    if (run) {
        std::vector<NodeSB*> all;
        all.reserve(nodes.size());
        for (Node* node : nodes)
            all.push_back(static_cast<NodeSB*>(node));
        run->transferLatticeState(main.nodeArray(), all);
    }

    // Unbreakable while an end node is driven; then the springs take the
    // forces of the transferred displacement field.
    const uint64_t driven = Node::bit(drivenBit);
    for (Spring* s : working) {
        if (s->isSkippedOrInactive()) continue;
        NodeSB* n1 = grid_->gridNode(uint32_t(s->end1()));
        NodeSB* n2 = grid_->gridNode(uint32_t(s->end2()));
        // The flag is cleared before the test because springs come through here on every
        // activation: one made unbreakable earlier becomes breakable again when neither end is
        // driven any more. Skipped or inactive springs keep their flags as they are.
        uint32_t flags = s->getFlags() & ~uint32_t(Spring::UNBREAKABLE);
        if ((n1->state() & driven) || (n2->state() & driven)) flags |= Spring::UNBREAKABLE;
        s->setFlags(flags);
    }
    if (run) run->springForceDisplacement(global, working, *grid_, true);
}

void ZoneSB::refreshSprings(bool withNeighbours) {
    if (withNeighbours) addNeighboringNodes();
    const NodeArray& nodes = grid_->nodes();
    // The entry is taken by reference so that a replacement lands in the same position. The list
    // keeps its length and order, and positions used as ids stay valid.
    for (const ISpring*& entry : springs_) {
        SpringSB* s = const_cast<SpringSB*>(static_cast<const SpringSB*>(entry));
        if (s->getFlags() & Spring::FLAG_100000) {
            // A restored placeholder: a full spring with its values.
            SpringSB* full = new SpringSB;
            // Everything needed must be read from the placeholder before it is deleted. Its flags
            // go over without FLAG_100000, so a second refresh treats the new spring as a full
            // one.
            full->id_ = s->id_;
            full->setEnd1(s->end1());
            full->setEnd2(s->end2());
            full->setArea(s->area_);
            full->setContactPoint(s->contactPoint());
            full->setFlags(s->getFlags() & ~uint32_t(Spring::FLAG_100000));
            full->setBrokenState(s->brokenState());
            delete s;
            entry = full;
            s = full;
        } else if (!(s->getFlags() & Spring::SUB_LATTICE)) {
            // A spring that is neither a placeholder nor flagged as sub-lattice keeps its links
            // untouched.
            continue;
        }
        const int64_t e1 = s->end1();
        const int64_t e2 = s->end2();
        if (e1 < 0 || e2 < 0 || size_t(e1) >= nodes.size() || size_t(e2) >= nodes.size())
            throw std::out_of_range("invalid vector subscript");
        s->collectCrossingSprings(nodes[size_t(e1)]->pos(), nodes[size_t(e2)]->pos());
    }
}

void GridSB::refreshZoneSprings(bool withNeighbours) {
    // The callback captures nothing and receives its arguments through the data pointer. pass is a
    // local variable, so that pointer is good only until this function returns.
    struct Pass {
        GridSB* grid;
        bool withNeighbours;
    } pass{this, withNeighbours};
    zones_.runPerZone(
        [](uint32_t zone, uint32_t, void* data) {
            Pass& p = *static_cast<Pass*>(data);
            // Zones can be refreshed side by side because each call rewrites only its own spring
            // list and its own nodes' neighbours; the main lattice is searched, not changed.
            p.grid->zoneSB(int32_t(zone))->refreshSprings(p.withNeighbours);
        },
        &pass, morvel::ThreadPool::global_);
}

void GridSB::collectActiveZoneFaceNodes() {
    // In zone order on this thread: two active zones share their face's
    // node box, which Face::addSideNode widens without a lock.
    const double distance = modelOf(*this, "GridSB::collectActiveZoneFaceNodes").finestResolution();
    for (ZoneSB* zone : zones_)
        if (zone->isActive()) zone->collectFaceNodes(distance);
}

void ZoneSB::remapJointProperties(const std::map<std::pair<uint32_t, int32_t>, JointProp*>& map) {
    for (const ISpring* entry : springs_) {
        auto* s = const_cast<SpringSB*>(static_cast<const SpringSB*>(entry));
        const uint32_t flags = s->getFlags();
        // Placeholders carry only base fields, so they are passed over here; refreshSprings has to
        // replace them first if their joints are to be remapped.
        if (!(flags & Spring::SUB_LATTICE) || (flags & Spring::FLAG_100000)) continue;
        if (const JointProp* joint = s->getJointProp()) {
            // The old property is still read for its key, so the records being replaced must stay
            // alive until every zone has been remapped.
            const auto found = map.find(std::make_pair(uint32_t(joint->jointNumber_), joint->jointIndex_));
            s->setJointProp(found != map.end() ? found->second : nullptr);
        }
        if (s->brokenState() == 0) continue;
        // Only unbroken main springs are set to 1, so a broken state that one already has is not
        // overwritten. Links without a spring are passed over.
        for (const SpringSB::CrossingLink& link : s->crossingSprings_)
            if (link.spring && link.spring->getBrokenState() == 0) link.spring->setBrokenState(1);
    }
}

void GridSB::remapJointProperties(const std::map<std::pair<uint32_t, int32_t>, JointProp*>& map) {
    for (ZoneSB* zone : zones_)
        zone->remapJointProperties(map);
}

void ZoneSB::copyFromMainLattice() {
    const char* op = "ZoneSB::copyFromMainLattice";
    const Lattice& main = mainLattice(modelOf(*grid_, op), op);
    const NodeArray& mainNodes = main.nodeArray();
    for (int32_t index : nodeIndices_) {
        NodeSB* node = getGridNode(uint32_t(index));
        // Relies on addNeighboringNodes having filled the node's list. Nodes handled before one
        // that throws keep the values already copied.
        const NeighboringNode* nearest = node->nearest();
        if (!nearest)
            throw Exception("Sub-lattice node %1 of zone %2 has no main-lattice node to copy from", index, index_);
        if (nearest->neighbour() >= mainNodes.size()) throw std::out_of_range("invalid vector subscript");
        const Node& m = *mainNodes[size_t(nearest->neighbour())];
        node->regionNumber_ = m.regionNumber();
        node->material() = m.material();
        // The bit is added to the state, leaving the node's other bits as they were.
        node->state() |= Node::bit(Node::InSeam);
    }
}

} // namespace morvellattice
