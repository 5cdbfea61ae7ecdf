#include "decomposition/FJointCommGhost.h"

#include "decomposition/MPIDomainSimple.h"

#include "core/Spring.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "fluid/FluidElementArray.h"
#include "fluid/Pipe.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <stdexcept>
#include <utility>

namespace morvelxd {

namespace {

using Iterator = FJointCommGhost::BFJointMapMulti::Iterator;

template <typename Slot> struct PassData { FJointCommGhost::Tables<Slot>* tables; };

// A pass over a pack or unpack list: each element meets its own slot.
template <typename Slot, void (*apply)(Slot&, morvellattice::FJoint&)>
void pass(Iterator& first, Iterator& last, uint32_t, uint32_t, void* data) {
    FJointCommGhost::Tables<Slot>& tables = *static_cast<PassData<Slot>*>(data)->tables;
    for (auto it = first; it != last; ++it)
        apply(tables[it->rank][size_t(it->counter)], *it->pointer);
}

void packState(FJointCommGhost::FJointStateSlot& slot, morvellattice::FJoint& j) {
    slot.flowRate = j.flowRate_.toDouble();
    slot.conductanceSum = j.maxRate_.toDouble();
    slot.proppantFlux = j.proppantExchange_.toDouble();
    slot.halfLengthSum = j.averageLength_.toDouble();
    slot.unitRate = j.unitRate_.toDouble();
    slot.pipeCount = j.pipeCount_;
    slot.springFlagged = j.isSpringFlagged() ? 1 : 0;
    slot.pressureFree = j.pressureFree_ ? 1 : 0;
}

void unpackState(FJointCommGhost::FJointStateSlot& slot, morvellattice::FJoint& j) {
    j.flowRate_.fromDouble(slot.flowRate);
    j.maxRate_.fromDouble(slot.conductanceSum);
    j.proppantExchange_.fromDouble(slot.proppantFlux);
    j.averageLength_.fromDouble(slot.halfLengthSum);
    j.unitRate_.fromDouble(slot.unitRate);
    j.pipeCount_ = slot.pipeCount;
    if (j.spring_) {
        if (slot.springFlagged)
            j.spring_->addFlags(morvellattice::Spring::IMPERMEABLE_JOINT);
        else
            j.spring_->clearFlags(morvellattice::Spring::IMPERMEABLE_JOINT);
    }
    j.pressureFree_ = slot.pressureFree != 0;
}

void packTemperature(FJointCommGhost::FJointTemperatureSlot& slot, morvellattice::FJoint& j) {
    slot.temperatureChange = j.heatExchange_.toDouble();
    slot.temperature = j.temperature_;
    slot.heatExchanged = j.heatTotal_.toDouble();
}

void unpackTemperature(FJointCommGhost::FJointTemperatureSlot& slot, morvellattice::FJoint& j) {
    j.heatExchange_.fromDouble(slot.temperatureChange);
    j.setTemperature(slot.temperature);
    j.heatTotal_.fromDouble(slot.heatExchanged);
}

} // namespace

FJointCommGhost::FJointCommGhost(MPIDomainSimple* domain, morvellattice::FJointArray* joints)
    : domain_(domain), joints_(joints) {
    sendMultiMap_.setChunkSize(1000);
    receiveMultiMap_.setChunkSize(1000);
    if (!domain)
        errorText_ = QStringLiteral("FJointCommGhost constructor : domain pointer is NULL");
    else if (!domain->isInitialized())
        errorText_ = QStringLiteral("FJointCommGhost constructor : mpi domain is not valid");
    else if (!joints)
        errorText_ = QStringLiteral("FJointCommGhost constructor : joint list pointer is NULL");
    if (!errorText_.isEmpty()) {
        domain_ = nullptr;
        joints_ = nullptr;
    }
}

void FJointCommGhost::clearMaps() {
    sendMap_.clear();
    receiveMap_.clear();
    sendTrackr_.clear();
    receiveTrackr_.clear();
    stateSend_.clear();
    stateReceive_.clear();
    pressureSend_.clear();
    pressureReceive_.clear();
    temperatureSend_.clear();
    temperatureReceive_.clear();
    implicitSend_.clear();
    implicitReceive_.clear();
    requests_.clear();
}

FJointCommGhost::Direction FJointCommGhost::sending() {
    return {sendMap_, sendTrackr_, stateSend_, pressureSend_, temperatureSend_, implicitSend_, "addToBoundarySendMap"};
}

FJointCommGhost::Direction FJointCommGhost::receiving() {
    return {receiveMap_,      receiveTrackr_,           stateReceive_, pressureReceive_, temperatureReceive_,
            implicitReceive_, "addToBoundaryReceiveMap"};
}

void FJointCommGhost::add(const Direction& d, int32_t rank, int64_t local) {
    if (!isValid()) return;
    const int64_t global = domain_->fjointGlobalId(local);
    if (global < 0) {
        errorText_ = QStringLiteral("FJointCommGhost::%1 :FJoint local id%2 has no global id").arg(d.name).arg(local);
        return;
    }
    if (rank < 0 || rank == domain_->getRank()) {
        errorText_ = QStringLiteral("FJointCommGhost::%1 : wrong rank supplied rank =%2.").arg(d.name).arg(rank);
        return;
    }
    const Key key(rank, global);
    if (d.map.contains(key)) return;
    d.map.insert(key, local);
    if (!d.state.contains(rank) && &d.state == &stateSend_) requests_.push_back(MPI_REQUEST_NULL);
    d.state[rank].push_back(FJointStateSlot{});
    d.pressure[rank].push_back(FJointPressureSlot{});
    d.temperature[rank].push_back(FJointTemperatureSlot{});
    d.implicit[rank].push_back(FJointImplicitSlot{});
    d.tracker[local].insert(key);
}

void FJointCommGhost::addToBoundarySendMap(int32_t rank, int64_t local) { add(sending(), rank, local); }

void FJointCommGhost::addToBoundaryReceiveMap(int32_t rank, int64_t local) { add(receiving(), rank, local); }

void FJointCommGhost::addPipe(morvellattice::Pipe* pipe) {
    if (!pipe || !isValid()) return;
    RankList ranks;
    const int32_t where = domain_->isIn(pipe, &ranks, nullptr);
    if (where == 0) pipe->isGhost_ = true;
    if (where != 2) return;
    if (ranks.size() != 1)
        throw Exception("this is rank %1 :Error:339: boundary pipe (local id %2) - has number of neighbor ranks != 1",
                        domain_->getRank(), pipe->seq_);
    const int32_t rank = ranks[0];
    morvellattice::FJoint* mine = pipe->fjoint1_;
    morvellattice::FJoint* theirs = pipe->fjoint2_;
    if (domain_->isIn(mine, nullptr, nullptr) == 0) std::swap(mine, theirs);
    addToBoundarySendMap(rank, mine->getSeq());
    addToBoundaryReceiveMap(rank, theirs->getSeq());
    mine->isGhost_ = false;
    theirs->isGhost_ = false;
}

void FJointCommGhost::remove(const Direction& d, int64_t local) {
    const auto keys = d.tracker.constFind(local);
    if (keys == d.tracker.constEnd()) return;
    for (const Key& key : *keys) {
        if (d.map.remove(key) == 0) continue;
        std::vector<FJointStateSlot>& state = d.state[key.first];
        if (!state.empty()) state.pop_back();
    }
}

void FJointCommGhost::removeFJoint(int64_t local) {
    remove(sending(), local);
    remove(receiving(), local);
}

morvellattice::FJoint* FJointCommGhost::jointAt(int64_t local) const {
    if (local < 0 || local >= int64_t(joints_->size()) || !(*joints_)[size_t(local)])
        throw std::out_of_range("invalid vector subscript");
    return (*joints_)[size_t(local)];
}

void FJointCommGhost::update(const QMap<Key, int64_t>& map, BFJointMapMulti& list) {
    if (!isValid()) return;
    BFJointMap entries;
    entries.reserve(size_t(map.size()));
    int32_t rank = -1;
    int32_t counter = 0;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.key().first != rank) {
            rank = it.key().first;
            counter = 0;
        }
        entries.push_back(RankPointerCounter{rank, counter++, jointAt(it.value())});
    }
    static_cast<BFJointMap&>(list).swap(entries);
    list.resetChunks();
}

void FJointCommGhost::updateSendMultiMap() { update(sendMap_, sendMultiMap_); }

void FJointCommGhost::updatReceiveMultiMap() { update(receiveMap_, receiveMultiMap_); }

template <typename Slot, void (*pack)(Slot&, morvellattice::FJoint&), void (*unpack)(Slot&, morvellattice::FJoint&)>
void FJointCommGhost::run(Tables<Slot>& send, Tables<Slot>& receive, int tag, const char* name,
                          morvel::ThreadPool* pool) {
    if (!isValid()) return;
    PassData<Slot> out{&send};
    sendMultiMap_.run(&pass<Slot, pack>, &out, pool != nullptr, pool);
    exchange(send, receive, tag, name);
    PassData<Slot> in{&receive};
    receiveMultiMap_.run(&pass<Slot, unpack>, &in, pool != nullptr, pool);
}

template <typename Slot>
void FJointCommGhost::exchange(Tables<Slot>& send, Tables<Slot>& receive, int tag, const char* name) {
    int k = 0;
    for (auto it = send.begin(); it != send.end(); ++it, ++k)
        MPI_Isend(it->data(), int(it->size() * sizeof(Slot)), MPI_CHAR, it.key(), tag, MPI_COMM_WORLD,
                  &requests_[size_t(k)]);
    QString failure;
    for (auto it = receive.begin(); it != receive.end(); ++it) {
        const int expected = int(it->size() * sizeof(Slot));
        MPI_Status status;
        status.MPI_ERROR = MPI_SUCCESS;
        const int rc = MPI_Recv(it->data(), expected, MPI_CHAR, it.key(), tag, MPI_COMM_WORLD, &status);
        int received = -1;
        if (rc == MPI_SUCCESS) MPI_Get_count(&status, MPI_CHAR, &received);
        if (failure.isEmpty() && (rc != MPI_SUCCESS || received != expected))
            failure = QStringLiteral("FJointCommGhost::%1: rank %2 expected %3 bytes from rank %4 and received %5 "
                                     "(MPI code %6)")
                          .arg(name)
                          .arg(domain_->getRank())
                          .arg(expected)
                          .arg(it.key())
                          .arg(received)
                          .arg(rc);
    }
    if (k > 0) MPI_Waitall(k, requests_.data(), MPI_STATUSES_IGNORE);
    if (!failure.isEmpty()) throw Exception(failure);
}

void FJointCommGhost::communicate(morvel::ThreadPool* pool) {
    run<FJointStateSlot, &packState, &unpackState>(stateSend_, stateReceive_, stateTag, "communicate", pool);
}

void FJointCommGhost::communicateTemp(morvel::ThreadPool* pool) {
    run<FJointTemperatureSlot, &packTemperature, &unpackTemperature>(temperatureSend_, temperatureReceive_,
                                                                     temperatureTag, "communicateTemp", pool);
}

} // namespace morvelxd
