#pragma once
// One point mass of the lattice. The lattice owns its nodes through its
// NodeArray; springs, cell spaces and fluid elements refer to a node by its
// position there. Nodes come from the process-wide pool "nodeMemory"
// (256000-byte blocks) and never move in memory while they live.
//
// All fields are SI (m, m/s, N, degrees C); conversions happen only in the
// INode accessors. A new node is all zero except: kindValue_ 2, auxIndex_ -1,
// regionNumber_ -1, size factor 1.0. temperature_
// starts at 0 as well; no reader may rely on it before an operation set it.
//
// The hot state (position, velocity, angular velocity, displacements, state
// word, material, connection count, size factor, loose flag, force and
// moment sums) lives in a NodeStore record: the node's array's store at the
// node's index once the array is bound (core/NodeArray.h), else the store
// the node was created or last bound in. The accessors below read and write
// that record; the node itself holds the cold part.
//
// Force and moment sums are written without lock: the force pass gathers
// them per node (mechanics/SpringGather.h) and the law of motion leaves them
// marked to restart (core/NodeStore.h); the matrix-flow and thermal node
// sums are gathered likewise (mechanics/MatrixPasses.h). Workers hold lock_ while
// they change stiffnessSum_ or another value that several springs of the
// node update.

#include "core/INode.h"
#include "core/NodeStore.h"

#include "gorsk/CheapSpinLock.h"
#include "gorsk/Vector.h"
#include "worrin/Accumulator.h"
#include "worrin/BlockMemory.h"
#include "worrin/Thing.h"

#include <QByteArray>
#include <QString>
#include <cassert>
#include <climits>
#include <cstdint>
#include <stdexcept>

class QDataStream;

namespace morvellattice {

class Archive;
class Clust;
class PackedReader;
class PackedWriter;

class Node : public morvel::Thing, public INode {
public:
    static constexpr uint32_t typeCode = 0x4C8BEBEB;
    static constexpr uint32_t interfaceTypeCode = 0x4CBA5BF8;

    // State word bits with a fixed meaning; other bits belong to the
    // generation, mechanics and calibration operations.
    enum StateBit : int {
        SeamOwnTest = 25, // seam node for which the seam's own test holds (only with InSeam)
        InSeam = 29,
        Excavated = 30,
        InRemovedCore = 31,   // core removal sets 30 and 31 together
        FluidValueReset = 32, // the fluid network resets a value of elements at such nodes
        ImpermeableArea = 33,
        InCluster = 37,
        ClusterBoundary = 38,
        LinerNode = 40,       // inside the liner's outer surface of a cased segment
        BoreholeCore = 42,    // the law of motion leaves nodes with bit 31 or 42 in place
        CementNode = 43,      // in the cement sheath of a cased segment
        OutsideInnerBox = 45, // variable-resolution node outside its region's inner box
        Overlapped = 46       // coarse node overlapped by a finer one; removed before the Voronoi cells
    };
    static constexpr uint64_t bit(int n) { return uint64_t(1) << n; }
    // Region and seam numbers of the second family are stored with this offset.
    static constexpr int32_t secondRegionFamily = 1000000;

    Node();
    // A copy takes a record of its own with the same values.
    Node(const Node& o);
    Node& operator=(const Node& o);
    ~Node() override;

    // The hot state, in the node's store record.
    DVect3& pos() { return store_->position[size_t(slot_)]; } // m
    const DVect3& pos() const { return store_->position[size_t(slot_)]; }
    DVect3& vel() { return store_->motion[size_t(slot_)].velocity; } // m/s
    const DVect3& vel() const { return store_->motion[size_t(slot_)].velocity; }
    DVect3& angularVelocity() { return store_->motion[size_t(slot_)].angularVelocity; } // rad/s
    DVect3& disp() { return store_->travel[size_t(slot_)].displacement; }               // m
    const DVect3& disp() const { return store_->travel[size_t(slot_)].displacement; }
    DVect3& totalDisp() { return store_->travel[size_t(slot_)].totalDisplacement; } // m
    const DVect3& totalDisp() const { return store_->travel[size_t(slot_)].totalDisplacement; }
    uint64_t& state() { return store_->state[size_t(slot_)].word; }
    const uint64_t& state() const { return store_->state[size_t(slot_)].word; }
    int32_t& material() { return store_->state[size_t(slot_)].material; } // index into the lattice's materials
    int32_t& connectionCount() { return store_->state[size_t(slot_)].connectionCount; }
    // Read atomically: break operations lower it concurrently.
    int32_t loadConnectionCount() const {
        return __atomic_load_n(&store_->state[size_t(slot_)].connectionCount, __ATOMIC_RELAXED);
    }
    double& sizeFactor() { return store_->state[size_t(slot_)].sizeFactor; } // node size / resolution
    uint8_t& loose() { return store_->loose[size_t(slot_)]; }
    const uint8_t& loose() const { return store_->loose[size_t(slot_)]; }
    // The sums, with a restart the law of motion left written out first.
    morvel::Accumulator (&forceSum())[3] { return settledSums().force; }
    const morvel::Accumulator (&forceSum() const)[3] { return settledSums().force; }
    morvel::Accumulator (&momentSum())[3] { return settledSums().moment; } // used with spin only
    const morvel::Accumulator (&momentSum() const)[3] { return settledSums().moment; }
    // The sums for a writer that sets every force and moment sum whole next
    // (fromDouble): a pending restart and a due gather are dropped unwritten.
    NodeStore::Sums& sumsToOverwrite() {
        store_->dropPending(slot_);
        return store_->sums[size_t(slot_)];
    }

    MORVEL_POOLED(pool())
    static morvel::BlockMemory& pool();

    bool hasState(int n) const { return (state() & bit(n)) != 0; }
    // Connectivity-path distance (mark_), set without lock: every caller
    // runs on one thread (the force pass carries the paths across cracks in
    // spring order before its workers start, mechanics/CrackConnectivity.h).
    void setPathDistance(int32_t distance) { mark_ = distance; }

    // morvel::Thing
    const morvel::IThing* getIThing() const override { return this; }
    morvel::IThing* getIThing() override { return this; }
    uint32_t getType() const override { return typeCode; }
    const char* getTypeName() const override { return "Node"; }
    // Nodes are known by their index in the node array; no entity id.
    uint64_t getID() const { return 0; }
    const void* convertToType(uint32_t type) const override;
    DVect3 getLocation() const override { return pos(); }
    // The lattice saves its nodes itself.
    void archive(Archive&) override {}

    // Saved state and exchange records (core/NodeArchive.cpp), 18 fields in
    // this order: velocity, position, force (3 doubles each), state word
    // (64 bits), material (int32), displacement, moment, angular velocity
    // (3 doubles each), regionNumber_ (int32), size factor (double),
    // regionFlag_ (bool), mark_, springCount_ (int32), the cluster id
    // (64 bits, 0 for none), loose flag (bool), stiffnessSum_ (double),
    // total displacement (3 doubles), connection count (int32); from state
    // minor 37 the node sums of the last matrix-flow and thermal sub-step
    // (valueSum_, temperature_ as doubles, sumCount_ as int32).
    // packState replaces out by the 222-byte (242 from minor 37) big-endian
    // QDataStream record; unpackState reads one (Exception for a record cut
    // short); archiveState moves the same fields through the archive
    // primitives (restoring a layout before 37 clears sumCount_). The
    // cluster id is that of boreholeLink_; a restored id waits in
    // restoredClusterId_ until the lattice relinks its clusters.
    virtual void archiveState(Archive& ar);
    virtual void packState(QByteArray& out) const;
    virtual void unpackState(QDataStream& in);
    // The same record appended to out, and read from in (Exception for a
    // record cut short); packedBytes is its length at the version in force.
    void packStateTo(PackedWriter& out) const;
    void unpackStateFrom(PackedReader& in);
    static int packedBytes();
    // Sets material_ to the index of the first material of the current
    // model's table named exactly name (Lattice::materialIndex); Exception
    // "Unknown seam property name" for none, and without a current model or
    // lattice; material_ is then unchanged.
    virtual void setMaterialByName(const QString& name);
    // Nodal pore pressure (Pa); only sub-lattice nodes carry one, 0 here.
    virtual double porePressure() const { return 0.0; }

    // INode
    const Node* node() const override { return this; }
    Node* node() override { return this; }
    DVect3 velocity(bool fieldUnits) const override;
    DVect3 position(bool fieldUnits) const override;
    double temperature(bool fieldUnits) const override;
    DVect3 force(bool fieldUnits) const override;
    const uint64_t& stateWord() const override { return state(); }
    int sumCount() const override { return sumCount_; }
    const int32_t& material() const override { return store_->state[size_t(slot_)].material; }
    bool isInImpermeableArea() const override { return hasState(ImpermeableArea); }
    bool isOnClusterBoundary() const override { return hasState(ClusterBoundary); }
    bool isInCluster() const override { return hasState(InCluster); }
    bool isInRemovedCore() const override { return hasState(InRemovedCore); }
    bool isExcavated() const override { return hasState(Excavated); }
    DVect3 displacement(bool fieldUnits) const override;
    DVect3 totalDisplacement(bool fieldUnits) const override;
    int32_t regionNumber() const override;
    bool isPrimaryRegionNumber() const override { return regionNumber_ < secondRegionFamily; }
    void resetDisplacement() override { disp() = DVect3(); }
    const Clust* boreholeLink() const override { return boreholeLink_; }
    int32_t mark() const override { return mark_; }
    const double& sizeFactor() const override { return store_->state[size_t(slot_)].sizeFactor; }
    const DVect3& angularVelocity() const override { return store_->motion[size_t(slot_)].angularVelocity; }
    int32_t connectionCount() const override { return store_->state[size_t(slot_)].connectionCount; }
    const int32_t& springCount() const override { return springCount_; }

    // Field order: the 4-byte and 1-byte fields first (the store slot in
    // the bytes after the latter), then the 8-byte ones: no padding beyond
    // 2 bytes.
    int32_t kindValue_ = 2;
    int32_t auxIndex_ = -1;
    // Contributions added to valueSum_ (and to temperature_ by the thermal
    // sub-step); 32 bits: a coarse node beside a fine region has many springs.
    int32_t sumCount_ = 0;
    int32_t springCount_ = 0; // springs counted for the initial spring forces
    int32_t regionNumber_ = -1;
    int32_t mark_ = 0;
    CheapSpinLock lock_;
    uint8_t regionFlag_ = 0;

private:
    int32_t slot_ = 0;

public:
    double valueSum_ = 0.0;
    double temperature_ = 0.0;      // degrees C
    Clust* boreholeLink_ = nullptr; // not owned
    double stiffnessSum_ = 0.0;
    uint64_t restoredClusterId_ = 0; // cluster id read from a saved record, 0 once relinked

private:
    friend class NodeArray;
    // A node of record slot of store, whose reference the caller took.
    Node(NodeStore* store, int64_t slot) : slot_(storeSlot(slot)), store_(store) {}
    // A store slot in the node's 32 bits; std::length_error beyond them.
    static int32_t storeSlot(int64_t slot) {
        if (slot > INT32_MAX) throw std::length_error("node store beyond 2^31 - 1 records");
        return int32_t(slot);
    }
    NodeStore::Sums& settledSums() const {
        store_->settle(slot_);
        return store_->sums[size_t(slot_)];
    }
    // Takes the reference for the record at slot of store, drops the old one.
    void moveTo(NodeStore* store, int64_t slot) {
        assert(slot == int32_t(slot)); // a bound array holds at most 2^31 - 1 nodes (the spring incidence's bound)
        store->retain();
        store_->release();
        store_ = store;
        slot_ = int32_t(slot);
    }

    NodeStore* store_ = nullptr; // one reference held (null: its array's, given back)
};

} // namespace morvellattice
