#pragma once
// Keeps this rank's copies of neighbouring fluid joints current under MPI,
// on the maps, lists and message scheme of GhostExchange (keyed by fluid
// joint global id). The local id of a joint is its sequence number, which
// is its position in the network's joint list.
//
// Every entry sizes four message vectors per rank (joint state, pressure,
// temperature, implicit-solver data). The joint-state exchange (tag 3435, 48-byte slots, one
// message per neighbour and direction) carries the flow accumulators, the
// pipe count, the impermeable-joint bit of the joint's spring and the
// pressure-free flag from each joint's owner to its copies. The temperature
// exchange (24-byte slots, the same tag) carries the thermal step's
// temperature change and heat sums and the temperature. The implicit-solver
// exchange (tag 3495, 32-byte slots) carries the implicit solver's head and
// neighbour sum, the unit rate and the pressure. The pressure exchange
// (tag 3439, 64-byte slots) carries pressure, aperture, volume, previous
// volume and saturation, proppant concentration, the impermeable-joint bit, the pressure-free flag, the
// cluster and the upstream joint; the copy's spring takes the pressure as
// its matrix pressure.
//
// Removal shortens all four tables, so every exchange keeps its send and
// receive counts in step across each boundary.
//
// Failures: a joint without global id or a wrong rank (negative, this
// rank's own) leaves errorText and adds nothing; a boundary pipe toward
// other than one rank throws Exception; an entry outside the joint
// list at update time throws std::out_of_range, and so does, in the
// pressure exchange, a cluster id beyond the cluster list or an upstream
// joint whose local index lies outside the joint list; a cluster id that
// names another cluster than its entry throws Exception; a receive that fails or
// comes short of its buffer throws Exception naming the rank (a short
// message would otherwise leave stale slots unnoticed).

#include "decomposition/GhostExchange.h"

#include <cstdint>
#include <vector>

namespace morvel {
class ThreadPool;
}

namespace morvellattice {
class Clust;
class FJoint;
class Pipe;
template <typename Element> class FluidElementArray;
using FJointArray = FluidElementArray<FJoint>;
} // namespace morvellattice

namespace morvelxd {

class MPIDomainSimple;

class FJointCommGhost : public GhostExchange<morvellattice::FJoint, const morvellattice::FJointArray> {
public:
    // Message slots, native layout, zero-filled when a vector grows.
    struct FJointStateSlot {
        double flowRate;       // m3/s, net inflow accumulator
        double conductanceSum; // sum of conductance x length
        double proppantFlux;   // proppant transfer accumulator
        double halfLengthSum;  // m, half pipe lengths
        double unitRate;       // sum of the pipes' conductances
        int32_t pipeCount;
        uint8_t springFlagged; // impermeable-joint bit of the spring
        uint8_t pressureFree;
        uint8_t unused[2];
    };
    struct FJointPressureSlot {
        double pressure; // Pa
        double aperture; // m
        // The spring pass opens a crack on the owner's side only: the copy
        // takes its volumes and saturation, from which its next fluid step
        // keeps its fluid.
        double volume;    // m3
        double oldVolume; // m3
        double saturation;
        double proppantConcentration;
        // The pressure on the owner's spring's faces: the pressure its law
        // last applied, which the joint's may have left behind since (a
        // pressure set outside the pressure pass, a pipe joined).
        double springPressure; // Pa
        uint8_t springFlagged;
        uint8_t pressureFree;
        uint8_t unused[2];
        int32_t clusterId; // Clust::id, -1 without cluster
        int64_t linkId;    // global id of the upstream joint, -1 without
    };
    struct FJointTemperatureSlot {
        double temperatureChange;
        double temperature; // degrees C
        double heatExchanged;
    };
    struct FJointImplicitSlot {
        double potential;  // Pa, the solver's head: pressure plus the gravity term
        double productSum; // the neighbour sum sum C h_j of the matrix pass
        double unitRate;   // sum of the pipes' conductances
        double pressure;   // Pa
    };
    static_assert(sizeof(FJointStateSlot) == 48, "a joint-state slot is 48 bytes");
    static_assert(sizeof(FJointPressureSlot) == 72, "a pressure slot is 72 bytes");
    static_assert(sizeof(FJointTemperatureSlot) == 24, "a temperature slot is 24 bytes");
    static_assert(sizeof(FJointImplicitSlot) == 32, "an implicit slot is 32 bytes");

    using BFJointMap = List;
    using BFJointMapMulti = ListMulti;

    static constexpr int stateTag = 3435;
    // The same tag as the joint-state exchange: MPI keeps the messages of one
    // rank pair and tag in order, and every rank makes the exchanges in one
    // order.
    static constexpr int temperatureTag = 3435;
    static constexpr int pressureTag = 3439;
    static constexpr int implicitTag = 3495;

    // joints: the fluid network's joint list. Either null: errorText, and
    // every operation does nothing. clusters: the lattice's cluster list,
    // cluster id k at entry k - 1, read by the pressure exchange (null: no
    // clusters).
    FJointCommGhost(MPIDomainSimple* domain, const morvellattice::FJointArray* joints,
                    const std::vector<morvellattice::Clust*>* clusters = nullptr);
    virtual ~FJointCommGhost() = default;

    // The cluster list the pressure exchange resolves cluster ids in.
    void setClusters(const std::vector<morvellattice::Clust*>* clusters) { clusters_ = clusters; }
    // Maps, trackers and tables emptied; the pack and unpack lists kept.
    virtual void clearMaps();
    void addToBoundarySendMap(int32_t rank, int64_t local);
    void addToBoundaryReceiveMap(int32_t rank, int64_t local);
    // The margin rule of addFJoint applies while the sub-lattice is active;
    // margin (m) is its ghost margin, the largest spring length.
    void setSubLattice(bool active, double margin);
    // Classifies one joint: a joint outside the box is a ghost unless a rule
    // gives it a receive entry. On a spring whose end nodes lie in two boxes
    // (ranks r1, r2 of the ends, rm of the mid-point; only on those ranks)
    // the owner sends the joint to the end ranks that are not its own; a
    // copy receives it from rm when rm is neither end, else from the end
    // rank that is not this one. With an active sub-lattice the owner also
    // sends it to every neighbour whose box grown by the margin holds the
    // joint (closed), and a copy within this box grown by the margin
    // receives it from the rank of its position. A joint without spring is
    // only classified. Needs the domain's lattice nodes for a spring across
    // boxes (Exception without them). Null: nothing.
    void addFJoint(morvellattice::FJoint* joint);
    // Classifies the pipe by its two joints: neither in the box sets the
    // pipe's ghost flag; one on each side (a boundary pipe) sends this
    // rank's end to the other joint's owner, receives the other end from it
    // and clears both joints' ghost flags; both in the box changes nothing.
    // A boundary pipe toward other than one rank throws Exception. Null:
    // nothing.
    void addPipe(morvellattice::Pipe* pipe);
    // Drops every entry of the joint; its slots leave all four tables.
    void removeFJoint(int64_t local);
    void updateSendMultiMap();
    void updatReceiveMultiMap();
    // The joint-state exchange; every rank calls it at the same point. Pack
    // and unpack run on pool (inline when null); lists left stale by an
    // add or a removal are rebuilt first.
    void communicate(morvel::ThreadPool* pool);
    // The pressure exchange: pressure (also the matrix pressure of the
    // copy's spring), aperture, proppant concentration, the spring's
    // impermeable-joint bit and the pressure-free flag; a cluster id >= 1
    // attaches the copy to that cluster (FJoint::setCluster), -1 leaves its
    // cluster; the upstream joint becomes the copy's local joint of the same
    // global id, none when this rank does not hold it or the owner has none.
    void communicatePressure(morvel::ThreadPool* pool);
    // The temperature exchange: the thermal step's temperature change and
    // heat sums and the temperature.
    void communicateTemp(morvel::ThreadPool* pool);
    // The implicit-solver exchange, inside the implicit solve: head,
    // neighbour sum and pressure as plain values, the unit rate into its
    // accumulator.
    void communicateImplicitData(morvel::ThreadPool* pool);
    // The solve's iterate on the same tables and tag: head, conjugate
    // direction, coefficient and source as plain values.
    void communicateImplicitSolve(morvel::ThreadPool* pool);
    // One debug message summing up the maps for rank (this rank's number
    // when called by the owner): the joint-state slot totals, the map and
    // tracker sizes, then per rank the send and the receive slot counts.
    void dumpMaps(int rank) const;

    const Tables<FJointStateSlot>& stateSend() const { return stateSend_; }
    const Tables<FJointStateSlot>& stateReceive() const { return stateReceive_; }
    const Tables<FJointPressureSlot>& pressureSend() const { return pressureSend_; }
    const Tables<FJointPressureSlot>& pressureReceive() const { return pressureReceive_; }
    const Tables<FJointTemperatureSlot>& temperatureSend() const { return temperatureSend_; }
    const Tables<FJointTemperatureSlot>& temperatureReceive() const { return temperatureReceive_; }
    const Tables<FJointImplicitSlot>& implicitSend() const { return implicitSend_; }
    const Tables<FJointImplicitSlot>& implicitReceive() const { return implicitReceive_; }

private:
    // The four tables of one direction.
    struct Direction {
        Entries& entries;
        Tables<FJointStateSlot>& state;
        Tables<FJointPressureSlot>& pressure;
        Tables<FJointTemperatureSlot>& temperature;
        Tables<FJointImplicitSlot>& implicit;
        const char* name;
    };
    Direction sending();
    Direction receiving();
    void add(const Direction& d, int32_t rank, int64_t local);
    void remove(const Direction& d, int64_t local);

    // Ordered by rank so that every run posts its messages in one order.
    Tables<FJointStateSlot> stateSend_, stateReceive_;
    Tables<FJointPressureSlot> pressureSend_, pressureReceive_;
    Tables<FJointTemperatureSlot> temperatureSend_, temperatureReceive_;
    Tables<FJointImplicitSlot> implicitSend_, implicitReceive_;
    const std::vector<morvellattice::Clust*>* clusters_ = nullptr;
    bool subLatticeActive_ = false;
    double subLatticeMargin_ = 0.0; // m
};

} // namespace morvelxd
