#pragma once
// The cold fields of a spring that only some kinds of spring use (jointed,
// broken, Voronoi, fluid-coupled), in small records held apart from
// the spring record. The groups sit together in SpringSideRecords, which the
// spring reaches through one owning pointer, null while every group has its
// defaults; each group but the facet centre is one owning pointer there,
// null while every field of the group has its default. Reads of a missing
// record answer the defaults, the first write of another value creates it
// (and the set of groups). The passes over all springs follow the pointers
// only for the springs of the kind. Creation is atomic, so that workers
// writing different fields of one spring keep one set and one record per
// group.

#include "gorsk/Vector.h"
#include "worrin/Thing.h"

#include <atomic>
#include <cstdint>
#include <cstring>

namespace morvellattice {

class AETensionEvent;
struct DenseSolveRecord;
class FJoint;
class FlatJoint;
class FluidBHNode;
class ISpringModel;
class JointProp;
class SpringNeighbourhood;

// Fields of a broken spring's crack: its coupling to the fluid joint and the
// pressure ramp of the simplified regime (SimplifiedLogic::rampPressure).
struct SpringCrackRecord {
    double crackStiffnessPerArea = 0.0; // N/m3, failed share x kn / Ap of a coupled crack
    double pressureAtBreak = 0.0;       // Pa, matrix pressure when the spring broke
    // While pressureRamp is set, the joint of the spring moves from
    // rampStartPressure (Pa) to its cluster-derived pressure over the 50
    // steps after rampStartTime (s). The state file carries the record from
    // minor 37.
    double rampStartTime = 0.0;
    double rampStartPressure = 0.0;
    bool pressureRamp = false;
};

// Fields of a spring cut by a joint (Spring::assignJoint): the joint, its
// stiffnesses, strengths and values copied at the cut, the slip of the joint
// law and where the spring line crosses the joint plane.
struct SpringJointRecord {
    JointProp* prop = nullptr;    // not owned; the joint that cuts the spring, null when uncut
    double normalStiffness = 0.0; // Pa/m, in series with the rock spring
    double shearStiffness = 0.0;  // Pa/m
    double cohesion = 0.0;        // Pa, copy of the joint's cohesion
    double tensileStrength = 0.0; // Pa
    double value = 0.0;
    double initialAperture = 0.0; // m
    double initialValue = 0.0;
    double accumulatedSlip = 0.0; // m
    double crossing = 1e-30;      // line parameter of the joint-plane crossing from end 1
};

// When a spring broke and the strain energy its event holds.
struct SpringBreakRecord {
    double breakTime = 0.0;    // s
    double strainEnergy = 0.0; // J
    uint32_t breakStamp = 1;   // main lattice: the lattice's change counter when the spring broke
};

// The object that claimed the spring for the fluid network (a cluster), or
// that object's packed id while a restored spring is not relinked. (The
// fluid element itself is a field of the set.)
struct SpringFluidLinkRecord {
    morvel::ThingID* fluidLink = nullptr; // not owned
    uint64_t restoredId = 0;              // 0 for none
};

// Centre of the Voronoi facet a spring crosses.
struct SpringFacetRecord {
    DVect3 contactPoint; // m
};

// The stored normal direction and the shear force of a restored spring; no
// pass writes them.
struct SpringRestoredRecord {
    DVect3 normalDirection; // stored unit direction, zero when not stored
    DVect3 shearForce;      // N
};

// Objects few springs point to. The spring frees what it owns before the
// record goes; the last four belong to main-lattice springs only.
struct SpringObjectRecord {
    ISpringModel* springModel = nullptr;          // not owned; null for the built-in behaviour
    SpringNeighbourhood* neighbourhood = nullptr; // owned; the local spring value's neighbours
    FluidBHNode* boreholeLink = nullptr;          // not owned; the borehole flow node the spring serves
    DenseSolveRecord* recordChain = nullptr;      // owned
    void* modelState = nullptr;                   // per-spring state of the spring model
    AETensionEvent* tensionEvent = nullptr;       // not owned; the tension event that holds the spring
};

// Values of a main-lattice spring that the state file carries and no pass
// of an intact spring reads: the fluid joint's start value (set with the
// fluid element or for a jointed spring), the aux values and flag, the
// shown location.
struct SpringAuxRecord {
    double auxValue = 0.0;
    double hydraulicStart = 0.0; // Pa/m
    double auxValue2 = 0.0;
    DVect3 location; // m
    uint8_t auxFlag2 = 0;
};

// One owned record of group Record, or none.
template <typename Record> class SpringSideRecord {
public:
    SpringSideRecord() = default;
    SpringSideRecord(const SpringSideRecord&) = delete;
    SpringSideRecord& operator=(const SpringSideRecord&) = delete;
    ~SpringSideRecord() { delete record_; }

    bool exists() const { return current() != nullptr; }
    // The record, or the defaults while there is none.
    const Record& get() const {
        const Record* r = current();
        return r ? *r : defaults_;
    }
    // The record, created with the defaults on first use.
    Record& edit() {
        return edit([] { return Record(); });
    }
    // The record, created as make() gives it on first use.
    template <typename Make> Record& edit(Make make) {
        Record* r = current();
        if (r) return *r;
        Record* made = new Record(make());
        if (__atomic_compare_exchange_n(&record_, &r, made, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) return *made;
        delete made; // another worker created it first; r holds its record
        return *r;
    }
    // Writes one field; a value with the bits of the default creates no
    // record, so that the defaults written to every spring cost nothing.
    template <typename T> void set(T Record::*field, const T& value) {
        if (!current() && isDefault(field, value)) return;
        edit().*field = value;
    }
    // Whether value has the bits of field's default.
    template <typename T> static bool isDefault(T Record::*field, const T& value) {
        return std::memcmp(&(defaults_.*field), &value, sizeof(T)) == 0;
    }
    void clear() {
        delete record_;
        record_ = nullptr;
    }

private:
    Record* current() const { return __atomic_load_n(&record_, __ATOMIC_ACQUIRE); }

    inline static const Record defaults_{};
    Record* record_ = nullptr;
};

// Every side record of a spring and the few rarely set fields of its own,
// behind one owned pointer in the spring: a spring that needs none of them
// (an intact plain one) holds a null pointer only. Created like a record, on
// the first write of a value other than the default, atomically.
struct SpringSideRecords {
    SpringSideRecords() = default;
    SpringSideRecords(const SpringSideRecords&) = delete;
    SpringSideRecords& operator=(const SpringSideRecords&) = delete;

    // The joint's copied stiffnesses, strengths and values; none while the
    // spring is not cut by a joint.
    SpringSideRecord<SpringJointRecord> joint;
    // Break time, stamp and strain energy; none for a spring that never broke.
    SpringSideRecord<SpringBreakRecord> breakRecord;
    // The claiming cluster; none while it is not set.
    SpringSideRecord<SpringFluidLinkRecord> link;
    // The stored normal and the shear force; none while both are zero (a
    // restore sets them).
    SpringSideRecord<SpringRestoredRecord> restored;
    // The Voronoi facet's centre, in the set itself: a Voronoi spring has
    // the set anyway, and the intact Voronoi loop reads the centre one link
    // away from the spring.
    SpringFacetRecord facet;
    // Linked objects; none while all are null.
    SpringSideRecord<SpringObjectRecord> objects;
    // Main lattice only: saved values no intact pass reads, and the crack's
    // fluid coupling and pressure ramp.
    SpringSideRecord<SpringAuxRecord> aux;
    SpringSideRecord<SpringCrackRecord> crack;
    FlatJoint* flatJoint = nullptr; // owned by the spring; null while the flat-joint model is off
    // Main lattice only: the spring's fluid element (not owned), in the set
    // itself: every fluid joint's spring has the set, and the set's heap
    // block has room for it (104 bytes take the block of 96).
    FJoint* fluidElement = nullptr;
    // Main lattice only: raised by near sub-lattice springs, atomically.
    std::atomic<uint32_t> subLatticeLinkCount{0};

    // Drops the objects record once every pointer in it is null.
    void dropEmptyObjects() {
        if (!objects.exists()) return;
        const SpringObjectRecord& o = objects.get();
        if (!o.springModel && !o.neighbourhood && !o.boreholeLink && !o.recordChain && !o.modelState && !o.tensionEvent)
            objects.clear();
    }
    // Whether no group holds a record and the set's own fields have their
    // defaults.
    bool holdsNothing() const {
        const DVect3 none;
        return !joint.exists() && !breakRecord.exists() && !link.exists() && !restored.exists() && !objects.exists() &&
               !aux.exists() && !crack.exists() && std::memcmp(&facet.contactPoint, &none, sizeof none) == 0 &&
               !flatJoint && !fluidElement && subLatticeLinkCount.load(std::memory_order_relaxed) == 0;
    }
};

} // namespace morvellattice
