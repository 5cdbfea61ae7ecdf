#pragma once
// A fluid joint: one fluid-filled volume on one lattice spring that is a
// pre-existing joint or an opened crack. It carries pressure, volume,
// aperture, the flow accumulators of the passes, proppant, temperature and
// the links to its pipes, cluster, group and upstream joint.
//
// Joints are made only by the fluid network (FluidJoint) and its restore,
// always from the pool "fjointMemory", and go back there through their
// deleting destructor. The destructor does not detach the joint from its
// spring, cluster, group or pipes: the owner removes those links first.
//
// Values are SI (m, Pa, m3, m3/s, degrees C). The flow accumulators are the
// extended-precision sums of worrin in their 16-byte form
// (CompactAccumulator, the bits of Accumulator); the limit of each comes from the
// library's accumulator configuration (classes 1 to 5: average pipe length,
// unbalanced flow rate, maximum flow rate, flow rate, proppant increment).
//
// Threads: accessors are plain reads and writes. The passes over pipes
// write only the pipe; each joint then sums its own pipes in pipe order.
// lock_ guards the rare structural changes made by the mechanical workers
// (a new pipe joining the joint's set).

#include "fluid/IFJoint.h"

#include "core/SpringSideRecord.h"

#include "gorsk/CheapSpinLock.h"
#include "gorsk/Vector.h"
#include "worrin/BlockMemory.h"
#include "worrin/CompactAccumulator.h"
#include "worrin/Thing.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace morvelxd {
class IMPIDomain;
}

namespace morvellattice {

class Clust;
class Global;
class Lattice;
class NodeArray;
class FJgroup;
class FluidJoint;
class PackedWriter;
struct JointConductivityTerms;
class Pipe;
class SpringML;
class SpringData;

// Pipes of a joint, ordered by pipe number (then address), so that every
// walk over them is the same from run to run.
struct PipeOrder {
    bool operator()(const Pipe* a, const Pipe* b) const;
};

// A joint's pipes as one sorted array (a joint has a handful): the set
// operations the network uses, in PipeOrder. Inserting or erasing moves the
// entries after it: iterators from that point on are invalidated. One
// pointer in the joint: the count, the capacity and the entries share one
// heap block, null while the set is empty.
class PipeSet {
public:
    using value_type = Pipe*;
    using const_iterator = Pipe* const*;
    using iterator = const_iterator;

    PipeSet() = default;
    PipeSet(const PipeSet&) = delete;
    PipeSet& operator=(const PipeSet&) = delete;
    ~PipeSet() { std::free(block_); }

    const_iterator begin() const { return block_ ? entries() : nullptr; }
    const_iterator end() const { return block_ ? entries() + block_->size : nullptr; }
    size_t size() const { return block_ ? block_->size : 0; }
    bool empty() const { return size() == 0; }
    void clear() {
        std::free(block_);
        block_ = nullptr;
    }
    // Adds pipe unless it is there; the place and whether it was added.
    std::pair<const_iterator, bool> insert(Pipe* pipe) {
        // A new pipe numbers above the others: its place is found at the back.
        const const_iterator at =
            !empty() && PipeOrder()(*(end() - 1), pipe) ? end() : std::lower_bound(begin(), end(), pipe, PipeOrder());
        if (at != end() && !PipeOrder()(pipe, *at)) return {at, false};
        const size_t place = size_t(at - begin());
        if (size() == capacity()) grow();
        Pipe** e = entries();
        std::memmove(e + place + 1, e + place, (block_->size - place) * sizeof(Pipe*));
        e[place] = pipe;
        ++block_->size;
        return {e + place, true};
    }
    const_iterator find(const Pipe* pipe) const {
        const const_iterator at = std::lower_bound(begin(), end(), pipe, PipeOrder());
        return at != end() && !PipeOrder()(pipe, *at) ? at : end();
    }
    size_t count(const Pipe* pipe) const { return find(pipe) != end() ? 1 : 0; }
    // The entry after the erased one.
    const_iterator erase(const_iterator at) {
        Pipe** e = entries();
        const size_t place = size_t(at - e);
        std::memmove(e + place, e + place + 1, (block_->size - place - 1) * sizeof(Pipe*));
        --block_->size;
        return e + place;
    }
    size_t erase(const Pipe* pipe) {
        const const_iterator at = find(pipe);
        if (at == end()) return 0;
        erase(at);
        return 1;
    }

private:
    struct Header {
        uint32_t size;
        uint32_t capacity;
    };
    Pipe** entries() const { return reinterpret_cast<Pipe**>(block_ + 1); }
    size_t capacity() const { return block_ ? block_->capacity : 0; }
    // Room for twice the entries (two at first).
    void grow() {
        const uint32_t capacity = block_ ? 2 * block_->capacity : 2;
        void* made = std::realloc(block_, sizeof(Header) + capacity * sizeof(Pipe*));
        if (!made) throw std::bad_alloc();
        const bool fresh = !block_;
        block_ = static_cast<Header*>(made);
        if (fresh) block_->size = 0;
        block_->capacity = capacity;
    }

    Header* block_ = nullptr;
};

// The cold groups of a joint: fields that only models with heat, leak-off,
// proppant transport, two fluids, joint groups or the simplified regime's
// stage balance use, each group a small record apart from the joint (pool
// "fjointColdMemory"), all behind one pointer of the joint that is null
// while no group exists. A missing group reads as its defaults, and a
// state file gets a fresh group's values and sums' states for it. The
// passes that write a group have it made for every joint before they run
// (FluidJoint::ensureColdGroups), and joints made afterwards are born with
// it; any other writer makes it on first use, atomically.
struct FJointThermal {
    MORVEL_POOLED(coldPool())
    // The sums with the limit of class 5 of the library configuration.
    static FJointThermal fresh();
    morvel::CompactAccumulator heatExchange; // temperature change from the pipes since the last heat pass
    morvel::CompactAccumulator heatTotal;    // heat the joint took from the rock, J
    // Heat (J) the joint took from the rock since the rock's last
    // conduction sub-step, which gives it back (negative: heat given to the
    // rock; mechanics/ThermalStep.cpp).
    morvel::CompactAccumulator rockHeat;
    static morvel::BlockMemory& coldPool();
};

struct FJointLeakoff {
    MORVEL_POOLED(FJointThermal::coldPool())
    static FJointLeakoff fresh() { return {}; }
    morvel::CompactAccumulator matrixLeakoffVolume; // m3 the matrix takes at its next step
    double leakoffStartTime = -1.0;                 // s; -1 until Carter leak-off starts
    double leakoffVolume = 0.0;                     // m3
    // Carter leak-off rate g (m3/s) of the last leak-off pass, part of
    // flowRate_ (as -g); the pressure passes book it. Not saved.
    double leakoffRate = 0.0;
};

struct FJointProppant {
    MORVEL_POOLED(FJointThermal::coldPool())
    // The sum with the limit of class 5 of the library configuration.
    static FJointProppant fresh();
    morvel::CompactAccumulator proppantExchange;
    double proppantStress = 0.0; // Pa
};

// The second fluid of the two-fluid mode.
struct FJointTwoFluid {
    MORVEL_POOLED(FJointThermal::coldPool())
    static FJointTwoFluid fresh() { return {}; }
    double fluidFraction = 0.0; // second fluid's volume fraction
    // Change of the fraction the flow pass booked from the pipes' transfers;
    // the pressure update takes it and leaves 0.
    double volumeChange = 0.0;
};

// The stage balance of the simplified regime (SimplifiedVolumeBalance.cpp):
// the volume (m3) it has booked for the joint, its volume when a run of the
// regime started (0 for a crack opened since), then its volume at each
// balance of the stage of its cluster.
struct FJointStageBalance {
    MORVEL_POOLED(FJointThermal::coldPool())
    static FJointStageBalance fresh() { return {}; }
    double balancedVolume = 0.0;
};

// The joint's aux value: its group's number while it is in a joint group
// (FluidJoint::updateGroupAverages), 0 once a pipe clears it.
struct FJointGrouping {
    MORVEL_POOLED(FJointThermal::coldPool())
    static FJointGrouping fresh() { return {}; }
    double auxValue = 0.0;
};

struct FJointColdGroups {
    MORVEL_POOLED(FJointThermal::coldPool())
    SpringSideRecord<FJointThermal> thermal;
    SpringSideRecord<FJointLeakoff> leakoff;
    SpringSideRecord<FJointProppant> proppant;
    SpringSideRecord<FJointTwoFluid> twoFluid;
    SpringSideRecord<FJointStageBalance> stageBalance;
    SpringSideRecord<FJointGrouping> grouping;
};

// Compared byte for byte with a fresh group (FJointArchive.cpp): no padding.
static_assert(sizeof(FJointThermal) == 48 && sizeof(FJointLeakoff) == 40 && sizeof(FJointProppant) == 24 &&
                  sizeof(FJointTwoFluid) == 16 && sizeof(FJointStageBalance) == 8 && sizeof(FJointGrouping) == 8,
              "cold groups without padding");

class FJoint : public morvel::ThingID, public morvel::Link<FJoint>, public IFJoint {
public:
    static constexpr uint32_t typeCode = 0x4E5110BD;
    static constexpr uint32_t interfaceTypeCode = 0x4CBA333A;
    // Bits of stateFlags_.
    static constexpr uint32_t sinkNodeBit = 1u << 25;
    static constexpr uint32_t sinkNeighbourBit = 1u << 27;

    explicit FJoint(int64_t seq);
    ~FJoint() override;
    FJoint(const FJoint&) = delete;
    FJoint& operator=(const FJoint&) = delete;

    MORVEL_POOLED(pool())
    // "fjointMemory", 256000-byte blocks.
    static morvel::BlockMemory& pool();

    // ---- morvel::Thing ----
    const morvel::IThing* getIThing() const override { return this; }
    morvel::IThing* getIThing() override { return this; }
    uint32_t getType() const override { return typeCode; }
    const char* getTypeName() const override { return "FJoint"; }
    const void* convertToType(uint32_t type) const override;
    DVect3 getLocation() const override { return position_; }
    // The network writes its joints itself.
    void archive(Archive&) override {}
    virtual double getStepLevel() const { return double(stepLevel_); }

    // ---- IFJoint ----
    DVect3 getPosition(bool units) const override;
    double getPressure(bool units) const override;
    double getVolume(bool units) const override;
    double springValue() const override;
    double getAverageLength() const override { return averageLength_.toDouble(); }
    double getUnitRate() const override { return unitRate_.toDouble(); }
    const ISpring* getSpring() const override;
    double getFlowRate(bool units) const override;
    bool isPressureFree() const override { return pressureFree_; }
    double& saturation() override { return saturation_; }
    double& proppantConcentration() override { return proppantConcentration_; }
    double getTemperature(bool units) const override;
    double& temperature() override { return temperature_; }
    double getInjectionRate(bool units) const override;
    int64_t getSeq() const override { return seq_; }
    bool isPluggedWithFines() const override { return pluggedWithFines_; }
    double getAperture(bool units) const override;
    double getConductivity(bool units, const double& aperture) const override;
    double getProppantStress() const override { return proppant().proppantStress; }
    void setProppantConcentration(const double& value) override { proppantConcentration_ = value; }
    void setTemperature(const double& value) override { temperature_ = value; }
    void setSaturation(const double& value) override { saturation_ = value; }
    void setPressure(const double& value) override { pressure_ = value; }
    void setInitialPressure(const double& value) override { pressure_ = value; }
    void setPressureFree(bool free) override { pressureFree_ = free; }
    void setInjectionRate(const double& value) override { injectionRate_ = value; }
    void setFlowRate(const double& value) override { flowRate_.fromDouble(value); }
    void setAperture(const double& value) override { aperture_ = value; }
    void setVolume(const double& value) override { volume_ = value; }
    const ICluster* getCluster() const override;
    QString getStateText() const override;
    double getEffectiveAperture() const override;
    const IFJoint* getUpstreamFJoint() const override { return upstream_; }
    // The joint's copy of its spring's state (springState_), which the
    // passes read instead of the spring.
    bool isOpen() const final {
        assert(springStateCurrent());
        return (springState_ & springOpen) != 0;
    }
    double& leakoffStartTime() override { return editLeakoff().leakoffStartTime; }
    double getLeakoffVolume(bool units) const override;
    // Makes the group only for a value other than +0.
    void setAuxValue(double value) override {
        if (hasGrouping() || !isPositiveZero(value)) editGrouping().auxValue = value;
    }
    double getAuxValue() const override { return grouping().auxValue; }
    double& fluidFraction() override { return editTwoFluid().fluidFraction; }
    // Makes the group only for a value other than +0.
    void setFluidFraction(const double& value) override {
        if (hasTwoFluid() || !isPositiveZero(value)) editTwoFluid().fluidFraction = value;
    }
    std::vector<int32_t> getNeighbourIds() const override;
    QStringList getNeighbourNames() const override;
    bool isSpringFlagged() const final {
        assert(springStateCurrent());
        return (springState_ & springImpermeable) != 0;
    }
    uint32_t getStateFlags() const override { return stateFlags_; }
    double getLeakoffStartTime() const override { return leakoff().leakoffStartTime; }
    int getNumberPipes() const override { return int(pipes_.size()); }
    // The pipes with this joint as an end, by pipe number.
    const PipeSet& pipes() const { return pipes_; }
    // Adds pipe to the set, once: the network's cell space joins a new
    // pipe's two ends. Removal, shrink and restore (the network) change the
    // set otherwise.
    void linkPipe(Pipe& pipe) { pipes_.insert(&pipe); }
    const IPipe* getPipeAt(int index) const override;
    const ICluster* getSpringCluster() const override;
    // On a spring of an open-hole or perforation-tunnel cluster: the wellbore
    // flow sets its pressure.
    bool isWellbore() const {
        assert(springStateCurrent());
        return (springState_ & springWellbore) != 0;
    }
    // On a spring a perforation cluster of any kind claimed.
    bool onCluster() const {
        assert(springStateCurrent());
        return (springState_ & springCluster) != 0;
    }

    // ---- Element operations ----
    // Bits of springState_.
    static constexpr uint8_t springOpen = 1;        // a spring without SKIP_MECH or INACTIVE
    static constexpr uint8_t springImpermeable = 2; // a spring with IMPERMEABLE_JOINT
    static constexpr uint8_t springWellbore = 4;    // a spring an open-hole or perforation-tunnel cluster claimed
    static constexpr uint8_t springCluster = 8;     // a spring any cluster claimed
    // Attaches the joint to spring (null: none) and takes its state.
    void setSpring(SpringML* spring);
    // Takes the state of spring_ again, and the open state of the pipes at
    // the joint; the spring calls it when its flags or its fluid link change.
    void refreshSpringState();
    // The bits springState_ should hold for spring_ as it is now.
    uint8_t springStateNow() const;
    bool springStateCurrent() const { return springState_ == springStateNow(); }
    // Attaches the joint to cluster (nothing for null). A joint without a
    // cluster first adds its cross-section pi (s/2)^2 (s the lattice's
    // spring radius of its spring) to the cluster's areaIncrement_ under the
    // cluster's lock, when this process owns the joint. A new cluster clears
    // upstream_.
    void setCluster(Clust* cluster);
    // Proppant concentration and fluid fraction after a volume change
    // (oldVolume_ -> volume_, both non-zero), then the stress of the pack:
    // max(0, -normal / area - offset) when threshold / concentration < 1,
    // else 0 (also for a zero area). With twoFluids (the network's two-fluid
    // mode) the fluid fraction follows the same ratio, at most 1. Returns
    // the new stress of the proppant group (Pa).
    double updateProppantConcentration(const double& threshold, const double& normal, const double& offset,
                                       const double& area, bool twoFluids);
    // Conductivity (m3) of aperture a through the borehole network's
    // proppant permeability; 0 without a borehole network.
    double computeConductivity(const double& a, const JointConductivityTerms& terms) const;
    // The aperture capped as the model's cap mode says (the aperture itself
    // without "allow aperture change").
    double effectiveAperture(const JointConductivityTerms& terms) const;
    // Pressure value and full saturation on a joint with positive aperture;
    // a negative value without cavitation pressure (Pa, the model's) gives
    // 0 and 0.
    void applyDepletionPressure(const double& value, double cavitationPressure);
    // The neighbour towards cluster's injection point, or null (see the
    // network's upstream rule); reached is set while this joint is not above
    // its neighbours' pressures. lattice: the network's model's.
    FJoint* findUpstream(Clust* cluster, bool& reached, const Lattice* lattice) const;
    // Half the sum of the connectivity-path levels of the spring's end
    // nodes in lattice. std::out_of_range for an end outside the node
    // vector; Exception for a spring without lattice.
    double nodeLevel(const Lattice* lattice) const;
    // Mean size factor of the spring's two end nodes in lattice (1 without
    // a spring; Exception for a spring without lattice).
    double springSize(const Lattice* lattice) const;
    // The same, read from nodes (lattice's node array, taken once by a
    // caller that asks for many joints) by index while it is bound.
    double springSize(const Lattice* lattice, const NodeArray* nodes) const;
    // The pipe's other end seen from this joint.
    FJoint* neighbourThrough(const Pipe& pipe) const;
    // True without an initialised process domain; otherwise when the
    // domain places position_ in this process's box.
    bool isOwnedHere() const;
    // Fluid density at the joint (kg/m3) from the fluid table of network:
    // the single fluid's, or with two fluids (1 - f) rho_A + f rho_B with
    // f the fluid fraction (MixtureDensity.cpp). Exception when a selected
    // fluid is not in the table.
    double mixtureDensity(const FluidJoint& network) const;

    // ---- Members (the data model's order, the narrow ones gathered at its end) ----
    SpringML* spring_ = nullptr;               // the spring keeps a back pointer; set through setSpring
    DVect3 position_;                          // midpoint of the spring's end nodes, m
    double aperture_ = 0.0;                    // hydraulic aperture, m
    morvel::CompactAccumulator averageLength_; // running mean of half pipe lengths, m
    morvel::CompactAccumulator unitRate_;      // sum of the pipes' conductances
    morvel::CompactAccumulator maxRate_;       // sum of conductance x length
    morvel::CompactAccumulator flowRate_;      // net inflow, m3/s
    morvel::CompactAccumulator inflowRate_;
    morvel::CompactAccumulator outflowRate_;
    double volume_ = 0.0; // m3
    // Area its spring's faces carry the joint's pressure on (m2; 0: none
    // known): the joint stores V = faceArea_ w, the volume the faces open
    // (fluidpass::storageArea). Not saved: derived from the spring when the
    // joint is made and when a state restores it.
    double faceArea_ = 0.0;
    // The share of its crack's plane a joint of face area faceArea stands
    // for, the area it counts as cracked: a joint property's spring its
    // face area (its share of the joint's plane); a broken spring, which
    // pushes along its axis, faceArea |axis . u| / (|axis| |u|), u the jump
    // of its ends' displacements (a crack opens along its normal), or 2/3
    // of it while its ends have not moved apart (the mean |cos| of the
    // springs an isotropic lattice has crossing a plane, weighted by how
    // often each crosses).
    static double crackPlaneShare(double faceArea, bool jointSpring, const DVect3& axis, const DVect3& jump) {
        if (jointSpring) return faceArea;
        const double scale = axis.mag() * jump.mag();
        return scale > 0.0 ? faceArea * std::fabs(axis.dot(jump)) / scale : faceArea * (2.0 / 3.0);
    }
    double oldVolume_ = 0.0;     // m3, before the last change
    double localTimeStep_ = 0.0; // s
    double pressure_ = 0.0;      // Pa
    double implicitValues_[4] = {0.0, 0.0, 0.0, 0.0};
    union {
        // Search direction d of the implicit solve's conjugate gradients,
        // which the neighbours' products read (the residual and A d are in
        // the solve's rows); not saved, 0 between solves. Every solve writes
        // it before it reads it.
        double conjugateDirection_ = 0.0;
        // The cluster id read by a restore until the network resolves it
        // (0 then, the bits of a direction 0): no solve runs in between. The
        // link records' numbers wait in a table of the restore.
        int64_t storedClusterId_;
    };
    double injectionRate_ = 0.0;         // m3/s
    double saturation_ = 0.0;            // 0..1
    double ffactor_ = 0.0;               // apparent modulus / referenceAperture_
    int64_t seq_;                        // unique within the network of one process
    double proppantConcentration_ = 0.0; // volume fraction
    double temperature_ = 0.0;           // degrees C
    Clust* cluster_ = nullptr;
    FJgroup* group_ = nullptr;

private:
    friend class FluidJoint;
    friend class FluidNetworkBuilder;
    PipeSet pipes_; // each pipe is in the sets of both its ends

public:
    FJoint* upstream_ = nullptr;
    double referenceAperture_ = 0.0; // m
    // The narrow members together (3 bytes of padding remain after lock_).
    int32_t pipeCount_ = 0;
    int32_t stepLevel_ = 0;   // thermal step level 0..4
    uint32_t stateFlags_ = 0; // sinkNodeBit, sinkNeighbourBit
    uint8_t springState_ = 0; // the springState bits of spring_, kept by setSpring and the spring
    bool boundaryNorth_ = false;
    bool boundarySouth_ = false;
    bool boundaryEast_ = false;
    bool boundaryWest_ = false;
    bool boundaryUpper_ = false;
    bool boundaryDown_ = false;
    bool pressureFree_ = true;   // false: pressure held fixed
    bool reservedFlag1_ = false; // a matrix-flow pass skips the spring
    bool inactive_ = false;
    bool reservedFlag2_ = false;
    bool pluggedWithFines_ = false;
    bool isGhost_ = false;
    // The joint governs its spring's temperature: the thermal sub-step
    // leaves that spring's temperature to the fluid (mechanics/ThermalStep.cpp).
    // False until the network sets it.
    bool governsTemperature_ = false;
    bool hasReservedValues_ = false; // the reserved values are in the side table
    bool hasStoredSpringId_ = false; // the stored spring reference is in the side table
    CheapSpinLock lock_;
    SpringSideRecord<FJointColdGroups> cold_; // none while no cold group exists

    // ---- Additions of other parts of the network (marked blocks) ----

    // ---- Cold groups: heat (FluidJointHeat.cpp, mechanics/ThermalStep.cpp), leak-off ----
    // ---- (FluidJointLeakoff.cpp, matrix flow), proppant transport, the second fluid ----
    // ---- and the stage balance (SimplifiedVolumeBalance.cpp) ----
    // The group, or its defaults (every sum 0) while it is missing.
    const FJointThermal& thermal() const { return coldGroup(&FJointColdGroups::thermal); }
    const FJointLeakoff& leakoff() const { return coldGroup(&FJointColdGroups::leakoff); }
    const FJointProppant& proppant() const { return coldGroup(&FJointColdGroups::proppant); }
    // The group, made fresh on first use (a pointer test once it exists).
    FJointThermal& editThermal() { return editColdGroup(&FJointColdGroups::thermal); }
    FJointLeakoff& editLeakoff() { return editColdGroup(&FJointColdGroups::leakoff); }
    FJointProppant& editProppant() { return editColdGroup(&FJointColdGroups::proppant); }
    bool hasThermal() const { return hasColdGroup(&FJointColdGroups::thermal); }
    bool hasLeakoff() const { return hasColdGroup(&FJointColdGroups::leakoff); }
    bool hasProppant() const { return hasColdGroup(&FJointColdGroups::proppant); }
    const FJointTwoFluid& twoFluid() const { return coldGroup(&FJointColdGroups::twoFluid); }
    FJointTwoFluid& editTwoFluid() { return editColdGroup(&FJointColdGroups::twoFluid); }
    bool hasTwoFluid() const { return hasColdGroup(&FJointColdGroups::twoFluid); }
    const FJointStageBalance& stageBalance() const { return coldGroup(&FJointColdGroups::stageBalance); }
    FJointStageBalance& editStageBalance() { return editColdGroup(&FJointColdGroups::stageBalance); }
    bool hasStageBalance() const { return hasColdGroup(&FJointColdGroups::stageBalance); }
    const FJointGrouping& grouping() const { return coldGroup(&FJointColdGroups::grouping); }
    // The cold groups' record, or its defaults while none exists: for a
    // pass that fetches it ahead.
    const FJointColdGroups& coldGroups() const { return cold_.get(); }
    FJointGrouping& editGrouping() { return editColdGroup(&FJointColdGroups::grouping); }
    bool hasGrouping() const { return hasColdGroup(&FJointColdGroups::grouping); }
    // Bits of a set of cold groups.
    static constexpr uint8_t thermalGroup = 1;
    static constexpr uint8_t leakoffGroup = 2;
    static constexpr uint8_t proppantGroup = 4;
    static constexpr uint8_t twoFluidGroup = 8;
    static constexpr uint8_t stageBalanceGroup = 16;
    static constexpr uint8_t groupingGroup = 32;
    // The bits of value are those of +0 (a missing group's value; -0 is not).
    static bool isPositiveZero(double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits == 0;
    }
    // Makes the groups of mask that are missing.
    void makeColdGroups(uint8_t mask);
    // The groups a joint is born with (see FluidJoint::ensureColdGroups);
    // process-wide, since joints are made without their network at hand.
    static std::atomic<uint8_t>& groupsAtBirth();

    // ---- Initial pressures (InitialPressures.cpp) ----
    // Seam override of an initial pressure for spring (its first end node's
    // seam): P = c - R0 e, plus g (|z - zr| - |t|) when the seam applies its
    // gradient (c, g the seam's pressure and gradient in Pa and Pa/m, e the
    // unit factor 6894.757 or 1e6, R0 the model's minimum-stress reference,
    // z the node's elevation, zr the seam's reference elevation, t the
    // seam's running depth offset). False, pressure untouched, without seams,
    // when the node is in no seam or the seam does not initialise pressure;
    // on jointed springs of a seam that does not initialise fractures only
    // for a spring (fluidJoint false) of an initialisation type above 3,
    // otherwise for a fluid joint or for a spring of type above 3.
    // std::out_of_range for a seam index outside the model's seams; model:
    // the network's (Exception without one, its lattice or description).
    static bool layerInitialPressure(Global* model, const SpringData& spring, double& pressure, bool fluidJoint);

    // ---- Save state (FJointArchive.cpp) ----
    // The two reserved values the state carries (0 for nearly every joint):
    // kept in a process-wide side table by the joint's address while either
    // has bits other than +0, and dropped from it with the joint. The first is
    // a volume (m3) the wellbore flow of the joint's cluster takes once
    // (takeReservedValue1 answers it and leaves 0). Any thread; the table
    // has a lock, which a joint without values never takes.
    double reservedValue1() const;
    double reservedValue2() const;
    void setReservedValues(double first, double second);
    double takeReservedValue1();
    // The fluid-joint record: QDataStream fields (setupDataStream) of one
    // fixed length for the state minor version in force, 236 bytes up to
    // 24, 252 up to 34, 260 for 35 and 36, 492 from 37. id and
    // springReference are its first two fields; the cluster goes as its id
    // (0 for none). From 37 the record also holds what a continued run
    // needs as it was: the whole state (Accumulator::State) of each of the
    // eleven sums, the balanced volume, the thermal step level and local step, the last
    // two implicit values, referenceAperture_ and governsTemperature_.
    void packRecord(QByteArray& out, int64_t id, int64_t springReference) const;
    // The same record appended to out.
    void packRecordTo(PackedWriter& out, int64_t id, int64_t springReference) const;
    static int32_t recordLength();
    // Reads one record of recordLength() bytes: seq_ = the id,
    // storedClusterId_ = the cluster id; returns the spring reference.
    // spring_, cluster_ and the links are left to the network. Exception
    // for any other length.
    int64_t unpackRecord(const char* bytes, int32_t length);
    // The spring reference a joint without a spring keeps for its next save
    // (a restored reference that names no spring here), or a split restore's
    // global spring id until the shrink gives the joint its spring; 0 for
    // none. In the side table of the reserved values while set.
    int64_t storedSpringId() const;
    void setStoredSpringId(int64_t id);
    void clearStoredSpringId();
    // Link record, 12 + 8 n bytes: the upstream joint's seq_ (-1 for none),
    // n, then each pipe's seq_ in set order. Exception for a null pipe. With
    // a domain (split run) the upstream goes as its global id and each pipe
    // as its key (FluidJoint::pipeKey).
    void packLinks(QByteArray& out, const morvelxd::IMPIDomain* domain = nullptr) const;
    // The link record of a one-process save appended to out.
    void packLinksTo(PackedWriter& out) const;
    // The two records into a QDataStream set up by setupDataStream or a
    // PackedWriter (FJointArchive.cpp).
    template <typename Out> void writeRecordTo(Out& s, int64_t id, int64_t springReference) const;
    template <typename Out> void writeLinksTo(Out& s, const morvelxd::IMPIDomain* domain) const;
    // The 12-byte header: the upstream joint's number (-1 for none) and the
    // pipe count.
    static void readLinkHeader(const char* bytes, int64_t& upstream, int32_t& count);
    // count pipe numbers into numbers (its size then count, 0 for a
    // negative count).
    static void readLinkPipes(const char* bytes, int32_t count, std::vector<int64_t>& numbers);

private:
    template <typename G> const G& coldGroup(SpringSideRecord<G> FJointColdGroups::*group) const {
        return (cold_.get().*group).get();
    }
    template <typename G> bool hasColdGroup(SpringSideRecord<G> FJointColdGroups::*group) const {
        return (cold_.get().*group).exists();
    }
    template <typename G> G& editColdGroup(SpringSideRecord<G> FJointColdGroups::*group) {
        return (cold_.edit().*group).edit([] { return G::fresh(); });
    }
};

} // namespace morvellattice
