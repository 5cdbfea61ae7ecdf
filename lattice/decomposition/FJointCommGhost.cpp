/*
 * Keeps fluid-joint values in step between neighbouring ranks. Joints and pipes offered through
 * addFJoint and addPipe become send or receive entries, and each accepted entry gets a slot in
 * four parallel tables: state, pressure, temperature and implicit. An exchange then names one
 * table pair with a pack and an unpack function, and run carries the packed slots to the
 * neighbours, where the unpack overwrites the copies. The four tables of a direction must
 * therefore change together with its entries, and neighbouring ranks must call the same exchange.
 */
#include "decomposition/FJointCommGhost.h"

#include "decomposition/MPIDomainSimple.h"

#include "core/Spring.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidElementArray.h"
#include "fluid/Pipe.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <QDebug>
#include <QStringList>

#include <stdexcept>
#include <utility>

namespace morvelxd {

namespace {

void packState(FJointCommGhost::FJointStateSlot& slot, morvellattice::FJoint& j) {
    slot.flowRate = j.flowRate_.toDouble();
    slot.conductanceSum = j.maxRate_.toDouble();
    slot.proppantFlux = j.proppant().proppantExchange.toDouble();
    slot.halfLengthSum = j.averageLength_.toDouble();
    slot.unitRate = j.unitRate_.toDouble();
    slot.pipeCount = j.pipeCount_;
    slot.springFlagged = j.isSpringFlagged() ? 1 : 0;
    slot.pressureFree = j.pressureFree_ ? 1 : 0;
}

// Values replace those of the copy and are not added to them, so a copy ends with the sender's
// sums whatever it gathered itself.
void unpackState(FJointCommGhost::FJointStateSlot& slot, morvellattice::FJoint& j) {
    j.flowRate_.fromDouble(slot.flowRate);
    j.maxRate_.fromDouble(slot.conductanceSum);
    // A zero flux is skipped only for a joint without proppant data. One that has such data takes
    // the zero too, or its earlier flux would survive the exchange.
    if (slot.proppantFlux != 0.0 || j.hasProppant()) j.editProppant().proppantExchange.fromDouble(slot.proppantFlux);
    j.averageLength_.fromDouble(slot.halfLengthSum);
    j.unitRate_.fromDouble(slot.unitRate);
    j.pipeCount_ = slot.pipeCount;
    // The flag is cleared as well as set, so a copy also follows a sender whose flag has gone. A
    // joint without a spring has nowhere to keep it.
    if (j.spring_) {
        if (slot.springFlagged)
            j.spring_->addFlags(morvellattice::Spring::IMPERMEABLE_JOINT);
        else
            j.spring_->clearFlags(morvellattice::Spring::IMPERMEABLE_JOINT);
    }
    j.pressureFree_ = slot.pressureFree != 0;
}

void packTemperature(FJointCommGhost::FJointTemperatureSlot& slot, morvellattice::FJoint& j) {
    slot.temperatureChange = j.thermal().heatExchange.toDouble();
    slot.temperature = j.temperature_;
    slot.heatExchanged = j.thermal().heatTotal.toDouble();
}

void unpackTemperature(FJointCommGhost::FJointTemperatureSlot& slot, morvellattice::FJoint& j) {
    // The temperature is set ahead of the early return because it applies even when both heat
    // values are zero. With 0 and 0 and no thermal data the copy takes the temperature alone; with
    // thermal data present the zeros are written over the old values.
    j.setTemperature(slot.temperature);
    if (slot.temperatureChange == 0.0 && slot.heatExchanged == 0.0 && !j.hasThermal()) return;
    morvellattice::FJointThermal& heat = j.editThermal();
    heat.heatExchange.fromDouble(slot.temperatureChange);
    heat.heatTotal.fromDouble(slot.heatExchanged);
}

// implicitValues_[0] is the solver's head (pressure plus the gravity
// term), [1] the neighbour sum its matrix pass gathers.
void packImplicit(FJointCommGhost::FJointImplicitSlot& slot, morvellattice::FJoint& j) {
    slot.potential = j.implicitValues_[0];
    slot.productSum = j.implicitValues_[1];
    slot.unitRate = j.unitRate_.toDouble();
    slot.pressure = j.pressure_;
}

void unpackImplicit(FJointCommGhost::FJointImplicitSlot& slot, morvellattice::FJoint& j) {
    j.implicitValues_[0] = slot.potential;
    j.implicitValues_[1] = slot.productSum;
    j.unitRate_.fromDouble(slot.unitRate);
    j.pressure_ = slot.pressure;
}

// The iterate of the implicit solve in the same 32 bytes: head,
// conjugate direction, coefficient and source, for copies that take
// their owner's iterate instead of summing pipes they do not all hold.
void packImplicitSolve(FJointCommGhost::FJointImplicitSlot& slot, morvellattice::FJoint& j) {
    // Only the first field holds what its name says: productSum carries the conjugate direction,
    // unitRate carries implicitValues_[2] and pressure carries implicitValues_[3]. The unpack
    // below must keep the same assignment.
    slot.potential = j.implicitValues_[0];
    slot.productSum = j.conjugateDirection_;
    slot.unitRate = j.implicitValues_[2];
    slot.pressure = j.implicitValues_[3];
}

// Leaves the joint's own unitRate_ and pressure_ untouched, unlike unpackImplicit, although the
// slot fields bear those names.
void unpackImplicitSolve(FJointCommGhost::FJointImplicitSlot& slot, morvellattice::FJoint& j) {
    j.implicitValues_[0] = slot.potential;
    j.conjugateDirection_ = slot.productSum;
    j.implicitValues_[2] = slot.unitRate;
    j.implicitValues_[3] = slot.pressure;
}

// What the pressure pass reads besides the joint and its slot.
struct PressureContext {
    // Translates joint indices between this rank's numbering and the global ids that travel in the
    // slots.
    const MPIDomainSimple* domain;
    const morvellattice::FJointArray* joints;
    const std::vector<morvellattice::Clust*>* clusters; // null: none
};

// Pointers mean nothing on another rank, so the cluster travels as its id and the upstream joint
// as its global id, each -1 when there is none.
void packPressure(FJointCommGhost::FJointPressureSlot& slot, morvellattice::FJoint& j, const PressureContext& c) {
    slot.pressure = j.pressure_;
    slot.aperture = j.aperture_;
    slot.volume = j.volume_;
    slot.oldVolume = j.oldVolume_;
    slot.saturation = j.saturation_;
    slot.proppantConcentration = j.proppantConcentration_;
    // A joint without a spring sends its own pressure here, so a receiver whose copy does have a
    // spring still gets a usable value.
    slot.springPressure = j.spring_ ? j.spring_->matrixPressureRef() : j.pressure_;
    slot.springFlagged = j.isSpringFlagged() ? 1 : 0;
    slot.pressureFree = j.pressureFree_ ? 1 : 0;
    slot.clusterId = j.cluster_ ? j.cluster_->id() : -1;
    slot.linkId = j.upstream_ ? c.domain->fjointGlobalId(j.upstream_->getSeq()) : -1;
}

// Cluster id k is entry k - 1 of the list; an id beyond the list or an
// entry of another id would attach the copy to a wrong cluster.
morvellattice::Clust* clusterOf(int32_t id, const PressureContext& c) {
    // Id 3 gives index 2. Id 0 would wrap to the largest size_t and fail the range test below, so
    // no separate check for it is needed.
    const size_t index = size_t(id - 1);
    if (!c.clusters || index >= c.clusters->size()) throw std::out_of_range("invalid vector subscript");
    morvellattice::Clust* cluster = (*c.clusters)[index];
    if (!cluster || cluster->id() != id)
        throw Exception("FJointCommGhost::communicatePressure: entry %1 of the cluster list is not cluster %2",
                        qint64(index), id);
    return cluster;
}

// Restores the pointers from ids, so the cluster list and joint list must be current before this
// runs. A cluster id below 1 leaves the copy's cluster as it is, whereas the upstream joint is
// rewritten every time.
void unpackPressure(FJointCommGhost::FJointPressureSlot& slot, morvellattice::FJoint& j, const PressureContext& c) {
    j.pressure_ = slot.pressure;
    j.aperture_ = slot.aperture;
    j.volume_ = slot.volume;
    j.oldVolume_ = slot.oldVolume;
    j.saturation_ = slot.saturation;
    j.proppantConcentration_ = slot.proppantConcentration;
    if (j.spring_) {
        j.spring_->matrixPressureRef() = slot.springPressure;
        if (slot.springFlagged)
            j.spring_->addFlags(morvellattice::Spring::IMPERMEABLE_JOINT);
        else
            j.spring_->clearFlags(morvellattice::Spring::IMPERMEABLE_JOINT);
    }
    j.pressureFree_ = slot.pressureFree != 0;
    // The cluster first: a new cluster clears the upstream joint.
    if (slot.clusterId >= 1) j.setCluster(clusterOf(slot.clusterId, c));
    // Stays null when the sender has no upstream joint or when its global id has no local index
    // here (negative), so a link from an earlier exchange cannot linger. An index past the joint
    // list throws instead.
    morvellattice::FJoint* upstream = nullptr;
    if (slot.linkId >= 0) {
        const int64_t local = c.domain->fjointLocalIndex(slot.linkId);
        if (local >= int64_t(c.joints->size())) throw std::out_of_range("invalid vector subscript");
        if (local >= 0) upstream = (*c.joints)[size_t(local)];
    }
    j.upstream_ = upstream;
}

} // namespace

// The cluster list is kept by pointer and may be null; unpackPressure then throws as soon as a
// slot names a cluster.
FJointCommGhost::FJointCommGhost(MPIDomainSimple* domain, const morvellattice::FJointArray* joints,
                                 const std::vector<morvellattice::Clust*>* clusters)
    : GhostExchange("FJointCommGhost", "FJoint", "joint list", domain, joints), clusters_(clusters) {}

// Entries and slots pair one to one, so all eight tables are emptied along with the entries.
void FJointCommGhost::clearMaps() {
    clearEntries();
    stateSend_.clear();
    stateReceive_.clear();
    pressureSend_.clear();
    pressureReceive_.clear();
    temperatureSend_.clear();
    temperatureReceive_.clear();
    implicitSend_.clear();
    implicitReceive_.clear();
}

// A Direction refers to the member tables rather than copying them, which is how add and remove
// change them through a const Direction.
FJointCommGhost::Direction FJointCommGhost::sending() {
    return {sent_, stateSend_, pressureSend_, temperatureSend_, implicitSend_, "addToBoundarySendMap"};
}

FJointCommGhost::Direction FJointCommGhost::receiving() {
    return {received_,           stateReceive_,    pressureReceive_,
            temperatureReceive_, implicitReceive_, "addToBoundaryReceiveMap"};
}

// The same joint can be offered twice for one rank, for instance when both spring ends lie there,
// so slots are appended only if insert accepts the entry.
void FJointCommGhost::add(const Direction& d, int32_t rank, int64_t local) {
    if (!isValid() || !insert(d.entries, d.name, rank, domain_->fjointGlobalId(local), local)) return;
    // Keeps one request per send rank. The test has to come before the push below, which creates
    // the rank's table and would make every rank look known. Receive ranks add no request here.
    if (!d.state.contains(rank) && &d.state == &stateSend_) requests_.push_back(MPI_REQUEST_NULL);
    d.state[rank].push_back(FJointStateSlot{});
    d.pressure[rank].push_back(FJointPressureSlot{});
    d.temperature[rank].push_back(FJointTemperatureSlot{});
    d.implicit[rank].push_back(FJointImplicitSlot{});
}

void FJointCommGhost::addToBoundarySendMap(int32_t rank, int64_t local) { add(sending(), rank, local); }

void FJointCommGhost::addToBoundaryReceiveMap(int32_t rank, int64_t local) { add(receiving(), rank, local); }

// Affects only joints added afterwards, so it has to be called before the maps are filled.
void FJointCommGhost::setSubLattice(bool active, double margin) {
    subLatticeActive_ = active;
    subLatticeMargin_ = margin;
}

// Decides from geometry alone whether this rank sends the joint or receives it. Each rank runs the
// same tests on its own copy, so the choices must mirror each other. A joint not owned here starts
// as a ghost and loses that mark once it enters a receive map.
void FJointCommGhost::addFJoint(morvellattice::FJoint* joint) {
    if (!joint || !isValid()) return;
    const bool owned = domain_->isIn(joint, nullptr, nullptr) == 1;
    if (!owned) joint->isGhost_ = true;
    const morvellattice::SpringML* spring = joint->spring_;
    // A joint without a spring stops here and is not considered for the sub-lattice margin either.
    if (!spring) return;
    const int64_t local = joint->getSeq();
    const int32_t me = domain_->getRank();
    RankList ranks;
    if (domain_->isIn(spring, &ranks, nullptr) == 2) {
        DVect3 a;
        DVect3 b;
        domain_->springEnds(*spring, a, b);
        const int32_t r1 = domain_->rankOfPoint(a);
        const int32_t r2 = domain_->rankOfPoint(b);
        const int32_t rm = domain_->rankOfPoint((a + b) * 0.5);
        // A rank holding neither end nor the midpoint takes no part in this spring's exchange.
        if (me == r1 || me == r2 || me == rm) {
            // The owner lies between two foreign ends: with ends on ranks 0 and 1 and the joint on
            // rank 2, rank 2 sends to both.
            if (owned && r1 != me && r2 != me) {
                addToBoundarySendMap(r1, local);
                addToBoundarySendMap(r2, local);
            }
            // The midpoint lies on a third rank, which is taken as the source. In the example
            // above, ranks 0 and 1 each receive from rank 2, while rank 2 has already added its
            // sends.
            if (rm != r1 && rm != r2) {
                if (rm != me) {
                    addToBoundaryReceiveMap(rm, local);
                    joint->isGhost_ = false;
                }
            } else {
                // The midpoint shares a rank with an end, so two ranks are involved. With ends on
                // ranks 0 and 1 and the joint owned by 0, rank 0 finds other = 1 and sends, and
                // rank 1 finds other = 0 and receives.
                const int32_t other = r1 != me ? r1 : r2;
                if (owned) {
                    addToBoundarySendMap(other, local);
                } else {
                    addToBoundaryReceiveMap(other, local);
                    joint->isGhost_ = false;
                }
            }
        }
    }
    if (!subLatticeActive_) return;
    const double m = subLatticeMargin_;
    const DVect3 p = joint->getLocation();
    if (owned) {
        const RankList neighbours = domain_->neighbourRanks();
        for (size_t k = 0; k < neighbours.size(); ++k) {
            // Faces count as inside: with a margin of 0.5, a box from 0 to 10 in x accepts a joint
            // at x = 10.5. The receiving branch below must accept the same joints, or the slot
            // counts of the two ranks differ.
            const BoxBounds box = domain_->rankCellBox(neighbours[k]).grown(m);
            if (box.x0 <= p.x() && p.x() <= box.x1 && box.y0 <= p.y() && p.y() <= box.y1 && box.z0 <= p.z() &&
                p.z() <= box.z1)
                addToBoundarySendMap(neighbours[k], local);
        }
    } else if (domain_->isIn(joint, nullptr, &m) != 0) {
        // The source is the rank whose box holds the joint's location.
        addToBoundaryReceiveMap(domain_->rankOfPoint(p), local);
        joint->isGhost_ = false;
    }
}

// A pipe wholly outside becomes a ghost, and one crossing the boundary puts one end in each
// direction's map. An inner pipe needs nothing.
void FJointCommGhost::addPipe(morvellattice::Pipe* pipe) {
    if (!pipe || !isValid()) return;
    RankList ranks;
    const int32_t where = domain_->isIn(pipe, &ranks, nullptr);
    if (where == 0) pipe->isGhost_ = true;
    if (where != 2) return;
    // The two ends pair this rank with a single neighbour, so no other count can be mapped.
    if (ranks.size() != 1)
        throw Exception("this is rank %1 :Error:339: boundary pipe (local id %2) - has number of neighbor ranks != 1",
                        domain_->getRank(), pipe->seq_);
    const int32_t rank = ranks[0];
    morvellattice::FJoint* mine = pipe->fjoint1_;
    morvellattice::FJoint* theirs = pipe->fjoint2_;
    // Puts the end on this rank first. For fjoint1_ on rank 0 and fjoint2_ on rank 1, rank 0 sends
    // fjoint1_ and receives fjoint2_; rank 1 swaps and does the reverse.
    if (domain_->isIn(mine, nullptr, nullptr) == 0) std::swap(mine, theirs);
    addToBoundarySendMap(rank, mine->getSeq());
    addToBoundaryReceiveMap(rank, theirs->getSeq());
    // Both ends now take part in an exchange, so a ghost mark left by addFJoint is lifted.
    mine->isGhost_ = false;
    theirs->isGhost_ = false;
}

// The callback gets the rank of a removed entry and shortens all four of its tables, keeping slot
// counts equal to entry counts.
void FJointCommGhost::remove(const Direction& d, int64_t local) {
    GhostExchange::remove(d.entries, local, [&d](int32_t rank) {
        shorten(d.state, rank);
        shorten(d.pressure, rank);
        shorten(d.temperature, rank);
        shorten(d.implicit, rank);
    });
}

// Takes the local index and clears both directions, as a joint may be sent to one rank and
// received from another. Only this rank's maps change.
void FJointCommGhost::removeFJoint(int64_t local) {
    remove(sending(), local);
    remove(receiving(), local);
}

void FJointCommGhost::updateSendMultiMap() { update(sent_); }

void FJointCommGhost::updatReceiveMultiMap() { update(received_); }

void FJointCommGhost::communicate(morvel::ThreadPool* pool) {
    run<FJointStateSlot, &packState, &unpackState>(stateSend_, stateReceive_, stateTag, "communicate", pool);
}

// The context lives on this stack frame, which outlasts the run call. Errors thrown while ids are
// resolved surface from here.
void FJointCommGhost::communicatePressure(morvel::ThreadPool* pool) {
    const PressureContext context{domain_, elements_, clusters_};
    run<FJointPressureSlot, PressureContext, &packPressure, &unpackPressure>(
        pressureSend_, pressureReceive_, pressureTag, "communicatePressure", pool, context);
}

void FJointCommGhost::communicateTemp(morvel::ThreadPool* pool) {
    run<FJointTemperatureSlot, &packTemperature, &unpackTemperature>(temperatureSend_, temperatureReceive_,
                                                                     temperatureTag, "communicateTemp", pool);
}

void FJointCommGhost::communicateImplicitData(morvel::ThreadPool* pool) {
    run<FJointImplicitSlot, &packImplicit, &unpackImplicit>(implicitSend_, implicitReceive_, implicitTag,
                                                            "communicateImplicitData", pool);
}

// Uses the same tables and tag as communicateImplicitData, so a neighbour running that exchange
// instead would read these slots with the wrong meaning.
void FJointCommGhost::communicateImplicitSolve(morvel::ThreadPool* pool) {
    run<FJointImplicitSlot, &packImplicitSolve, &unpackImplicitSolve>(implicitSend_, implicitReceive_, implicitTag,
                                                                      "communicateImplicitSolve", pool);
}

void FJointCommGhost::dumpMaps(int rank) const {
    // Counts the state tables only; they stand for the other three because add and remove treat
    // all four alike.
    const auto slotCount = [](const Tables<FJointStateSlot>& tables) {
        size_t total = 0;
        for (auto it = tables.cbegin(); it != tables.cend(); ++it)
            total += it->size();
        return total;
    };
    QStringList lines;
    lines << QStringLiteral("Boudary Maps for Rank:%1").arg(rank)
          << QStringLiteral("SizeReceiveBuf=%1").arg(slotCount(stateReceive_))
          << QStringLiteral("SizeOfSendBuf=%1").arg(slotCount(stateSend_))
          << QStringLiteral("receiveMap_.size=%1").arg(received_.map.size())
          << QStringLiteral("sendMap.size=%1").arg(sent_.map.size())
          << QStringLiteral("receiveTrackr.size=%1").arg(received_.tracker.size())
          << QStringLiteral("sendTrackr.size=%1").arg(sent_.tracker.size()) << QStringLiteral("****Send buffer****");
    for (auto it = stateSend_.cbegin(); it != stateSend_.cend(); ++it)
        lines << QStringLiteral("Rank=%1 count=%2").arg(it.key()).arg(it->size());
    lines << QStringLiteral("****Receive buffer****");
    for (auto it = stateReceive_.cbegin(); it != stateReceive_.cend(); ++it)
        lines << QStringLiteral("Rank=%1 count=%2").arg(it.key()).arg(it->size());
    // Written as one message so that the lines of one rank stay together.
    qDebug().noquote() << lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace morvelxd
