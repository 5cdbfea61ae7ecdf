#pragma once
// Abstract spring: the entity base plus the identity of the contact (id, end
// node indices, flags, broken state, area, spring model, marker). SpringData
// adds the mechanical, joint, hydraulic and thermal state; SpringML (main
// lattice) and SpringSB (sub-lattice) are the concrete springs.
//
// Every spring comes from the process-wide pool "springMemory" (256000-byte
// blocks) by its own size and goes back there through its virtual
// destructor (a list's springs also in bulk, SpringList::deleteSprings).
// The answers of ISpring given here are those of the abstract base (zero,
// null, empty, 1.0 for the variability factors and the joint crossing);
// SpringData gives the real ones.
//
// The hot fields (end indices, flag word, broken state, kind mask, total
// force, matrix pressure, low-connectivity flag) live in a SpringStore
// record: the spring's list's store at the spring's index once the list is
// bound (core/SpringList.h), else the store the spring was created or last
// bound in. The accessors below read and write that record; the setters of
// the fields the kind mask depends on keep the mask up to date. The fields
// that only some kinds of spring use sit in side records behind one owned
// pointer (core/SpringSideRecord.h), null for an intact plain spring.

#include "core/ISpring.h"
#include "core/SpringSideRecord.h"
#include "core/SpringStore.h"

#include "gorsk/Vector.h"
#include "worrin/BlockMemory.h"
#include "worrin/Thing.h"

#include <QByteArray>
#include <QString>
#include <cassert>
#include <cstdint>

class QDataStream;

namespace morvellattice {

class Archive;
class Global;
class ILattice;
class JointProp;
class Lattice;
class Node;
class PackedWriter;
class SpringData;

class Spring : public morvel::Thing, public ISpring {
public:
    static constexpr uint32_t typeCode = 0x4AA110BD;
    static constexpr uint32_t interfaceTypeCode = 0x4CBA544A;

    // Bits of the flag word.
    enum Flag : uint32_t {
        SKIP_MECH = 0x1,
        STIMULATED_AREA_A = 0x4,
        STIMULATED_AREA_B = 0x10,
        JOINT_SLIPPED = 0x20,
        CORE = 0x40,
        UNBREAKABLE = 0x100,
        CORE_EDGE = 0x800,
        REGION_STRESS = 0x1000,
        INITIAL_CRACK_PROPAGATION = 0x2000,
        INACTIVE = 0x4000,
        LINER_SPRING = 0x8000, // both end nodes inside a cased segment's borehole wall
        BOUNDARY_LINER = 0x10000,
        IMPERMEABLE_JOINT = 0x20000,
        LINER_INTERFACE = 0x40000, // crosses the liner/cement interface
        SUB_LATTICE = 0x80000,
        FLAG_100000 = 0x100000,
        BREAK_STAMPED = 0x200000,
        EXCLUDE_FROM_SUB_LATTICE = 0x400000,
        DEPLETED = 0x800000,
        JOINT_OPEN = 0x1000000,
        FIXED_TEMPERATURE = 0x4000000,      // boundary spring: its temperature is held
        FIXED_MATRIX_PRESSURE = 0x10000000, // boundary spring: its matrix pressure is held
        INSIDE_LINER = 0x80000000u
    };

    // In-situ stress field: components at elevation 0 (Pa) and their
    // gradients per metre of elevation, each in the order xx, yy, zz, xy,
    // yz, xz. At elevation z a component is stress - gradient * z.
    struct StressField {
        double stress[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        double gradient[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    };

    // Block buffers shared by the restore of many springs: each holds the
    // length of its block once the first restore has sized it (null until
    // then). The caller keeps one set for a whole load.
    struct PackBuffers {
        QByteArray base;
        QByteArray data;
        QByteArray flatJoint;
        QByteArray contact;
        QByteArray mainLattice;
    };

    ~Spring() override;
    Spring(const Spring&) = delete;
    Spring& operator=(const Spring&) = delete;

    MORVEL_POOLED(pool())
    static morvel::BlockMemory& pool();

    bool hasFlag(uint32_t mask) const { return (link().flags & mask) != 0; }
    // Kinds of spring the intact plain loop leaves to the general path.
    static constexpr uint32_t otherKindFlags = SKIP_MECH | INACTIVE | CORE_EDGE;
    void addFlags(uint32_t mask) { setFlags(link().flags | mask); }
    void clearFlags(uint32_t mask) { setFlags(link().flags & ~mask); }
    // The kind mask (SpringStore::Kind bits), 0 for an intact plain spring
    // with drawn variability factors.
    uint8_t kindMask() const { return link().kind; }

    // morvel::Thing
    const morvel::IThing* getIThing() const override { return this; }
    morvel::IThing* getIThing() override { return this; }
    uint32_t getType() const override { return typeCode; }
    const char* getTypeName() const override { return "Spring"; }
    const void* convertToType(uint32_t type) const override;
    // Springs travel in their packed form; the entity archive does nothing.
    void archive(Archive&) override {}

    // Entity operations.
    // The id, both end indices (int64), the area (double), the flag word
    // (uint32) and the broken state (1 byte), in that order; a restored end
    // index beyond 32 bits raises Exception. The concrete springs replace it by nothing.
    virtual void archiveState(Archive& ar);
    virtual bool isSubLatticeSpring() const { return hasFlag(SUB_LATTICE); }
    virtual const int64_t& idRef() const { return id_; }
    virtual int64_t& idRef() { return id_; }
    // Zero-extended into the 64-bit id.
    virtual void setId(const uint32_t& id) { id_ = int64_t(id); }
    // End indices are node indices of 32 bits (the spring incidence refuses
    // larger node arrays).
    virtual void setEnd1(const int64_t& end) final {
        assert(end == int32_t(end));
        link().end1 = int32_t(end);
        store_->noteEdit();
    }
    virtual void setEnd2(const int64_t& end) final {
        assert(end == int32_t(end));
        link().end2 = int32_t(end);
        store_->noteEdit();
    }
    // Flags a fluid joint keeps a copy of (FJoint::springState_).
    static constexpr uint32_t fluidStateFlags = SKIP_MECH | INACTIVE | IMPERMEABLE_JOINT;
    virtual void setFlags(uint32_t flags) final {
        const uint32_t was = link().flags;
        link().flags = flags;
        store_->markKind(slot_, SpringStore::OtherFlags, (flags & otherKindFlags) != 0);
        if ((was ^ flags) & fluidStateFlags) tellFluidElement();
    }
    virtual uint32_t getFlags() const final { return link().flags; }
    void setBrokenState(uint8_t state) final {
        link().brokenState = state;
        store_->markKind(slot_, SpringStore::Broken, state != 0);
    }
    virtual uint8_t getBrokenState() const final { return link().brokenState; }
    virtual void setArea(const double& area) final {
        area_ = area;
        store_->markKind(slot_, SpringStore::Facet, area != 0.0);
    }
    virtual const ISpringModel* getSpringModel() const final { return sideRecords().objects.get().springModel; }
    virtual ISpringModel* getSpringModel() final { return sideRecords().objects.get().springModel; }
    virtual void setSpringModel(ISpringModel* model) final {
        setSide(&SpringSideRecords::objects, &SpringObjectRecord::springModel, model);
        store_->markKind(slot_, SpringStore::Model, model != nullptr);
    }
    void setAuxValue(const double&) override {}
    virtual QString description() const { return QString(); }
    virtual void setModelState(void*) {}
    virtual uint8_t getMarker() const { return marker_; }
    virtual void setMarker(uint8_t marker) { marker_ = marker; }

    // Packed form (state file, gathering between processes): the 37-byte
    // base block (qint64 id, the two given end values as qint64, qint32
    // flags, bool broken state, double area), big-endian. unpackBaseState reads
    // one block into this spring; Exception for a block cut short.
    QByteArray packBaseState(int64_t end1, int64_t end2) const;
    // The same block appended to out.
    void packBaseStateTo(PackedWriter& out, int64_t end1, int64_t end2) const;
    void unpackBaseState(QDataStream& in, QByteArray& buffer);

    // Gives the spring's fluid element, if any, the spring's new state
    // (fluid/SpringFluidCoupling.cpp).
    void tellFluidElement();

    // ---- Joints and fluid coupling (the spring must be a SpringData) ----

    // Marks the spring as cut by joint (owned by the lattice): copies the
    // joint's cohesion and tensile strength, the stiffnesses, the joint
    // value (also as the initial one) and the aperture (also as the initial
    // one). The joint sets give their aperture (m) as the joint value, the
    // hydraulic aperture of the spring's fluid joint, and their gap (m) as
    // the aperture, the joint's mechanical opening
    // (SpringData::initialFluidAperture). Sets INITIAL_CRACK_PROPAGATION with initialCrack and
    // EXCLUDE_FROM_SUB_LATTICE with excludeFromSubLattice (neither cleared
    // here); IMPERMEABLE_JOINT mirrors bit 0 of jointFlag. Then intersects
    // the spring line (through end 1, along unit(p1 - p2)) with the joint
    // plane through planePoint: true and the joint crossing t when they
    // meet; false and the crossing unchanged when the line is parallel
    // (|d . normal| < 1e-7). End positions come from lattice.
    bool assignJoint(JointProp* joint, const DVect3& planePoint, double jointValue, double normalStiffness,
                     double shearStiffness, bool initialCrack, double aperture, int jointFlag,
                     bool excludeFromSubLattice, const ILattice& lattice);
    // Nothing for a jointed spring or a model without fluid network.
    // Otherwise stores hydraulicStartValue as the hydraulic start, zeroes
    // the normal force and asks the fluid network to create the spring's
    // fluid element (flag and value are passed through).
    void createFluidJoint(Node& end1, Node& end2, bool flag, double value);
    // kn / (g res^2 s^2) with kn = p1 mean(K) area / L for a contact area
    // and L > 0, else s 0.5 j (kn1 + kn2) from the lattice's normal-stiffness
    // terms (p1 spring property 1, g and j lattice constants, K bulk moduli).
    double hydraulicStartValue(const Global& model, const Lattice& lattice, const Node& end1, const Node& end2) const;
    // Elastic energy 0.5 (Fn^2 / kn + Fs^2 / ks) of the normal force split
    // along n (the joint normal turned towards u, else u):
    // kn = stiffnessFactor (kn1 + kn2), ks = kn with a contact area, else
    // 0.1 kn. Stores it and returns the change (0 on the first update, when
    // the stored value was 0). No stiffness (kn <= 0) stores 0.
    double updateStrainEnergy(const Lattice& lattice, double stiffnessFactor);

    // ---- Initial forces from the in-situ stress ----

    // Counts the spring on both end nodes, then, unless the region rule did
    // it (REGION_STRESS) or the spring is an open joint (joint with a
    // positive aperture), sets the force from the stress S at the mean
    // elevation of the end nodes: the traction -25/24 A (S n) on the
    // contact, A the facet area, or for a spring without one its share
    // latticeContactArea of the packing (so that a contact is compressed
    // along n whenever S is); a closed joint without contact area takes
    // T n with T = -25/24 e f res s L, e the normal strain term of the
    // stress along n and f = p1 / (3 (1 - 2 nu)) (0 for nu >= 0.5); a
    // jointed contact area keeps its force. A sub-lattice spring adds the
    // pore-pressure term alpha p A n and lowers its matrix pressure by p.
    // Flat-joint contacts then share the force equally. The tractions of a
    // uniform stress cancel at a closed Voronoi cell only; the model build
    // balances the rest (mechanics/InitialForceBalance.h).
    void applyInitialStress(const Global& model, Node& end1, Node& end2, const StressField& field);
    // Contact area of a spring without facet, m2: p1 res s L / 3 (s the
    // mean size factor, L the length), with which an isotropic stress p
    // gives the spring the force -25/24 p p1 res s L / 3 of the strain rule.
    static double latticeContactArea(const Global& model, double sizeFactor, double length);
    // Sets the normal force from field again on a spring counted before (the
    // counts stay), whatever stress it took so far; an open joint is left
    // unchanged.
    void reapplyInitialStress(const Global& model, const Node& end1, const Node& end2, const StressField& field);
    // The same for a spring touching the region regionNumber (the stored
    // region number of an end node) with elevations measured from
    // referenceElevation (m); marks the spring REGION_STRESS. Does not count
    // the spring on its nodes; a spring touching no node of the region, or
    // an open joint, is left unchanged.
    void applyRegionInitialStress(const Global& model, Node& end1, Node& end2, double referenceElevation,
                                  int32_t regionNumber, const StressField& field);

    // Mean matrix pressure of the linked main-lattice springs; 0 for a
    // spring without links (only sub-lattice springs have them).
    virtual double averageNeighbourValue(bool withFluid) const;

    // ISpring, answers of the abstract spring.
    const Spring* spring() const override { return this; }
    Spring* spring() override { return this; }
    DVect3 normalForce(bool) const override { return {}; }
    DVect3 shearForce(bool) const override { return {}; }
    int64_t end1() const final { return link().end1; }
    int64_t end2() const final { return link().end2; }
    uint8_t brokenState() const final { return link().brokenState; }
    DVect3 location(bool) const override { return {}; }
    bool isInitialCrack() const override { return hasFlag(INITIAL_CRACK_PROPAGATION); }
    bool hasFlag100000() const override { return hasFlag(FLAG_100000); }
    bool hasJointProp() const override { return false; }
    const IJointProp* jointProp() const override { return nullptr; }
    double normalStiffness() const override { return 0.0; }
    double shearStiffness() const override { return 0.0; }
    bool isExcludedFromSubLattice() const override { return hasFlag(EXCLUDE_FROM_SUB_LATTICE); }
    bool hasBoreholeLink() const override { return false; }
    bool hasFluidElement() const override { return false; }
    int32_t jointNumber() const override { return 0; }
    uint32_t breakStamp() const override { return 0; }
    ISpringModel* springModel() const override { return nullptr; }
    const void* modelState() const override { return nullptr; }
    void* modelState() override { return nullptr; }
    const IFJoint* fluidElement() const override { return nullptr; }
    IFJoint* fluidElement() override { return nullptr; }
    int64_t id() const override { return id_; }
    // The entity id of the base: springs carry none (their id is id_).
    uint64_t getID() const { return 0; }
    double matrixPressure(bool) const override { return 0.0; }
    void setMatrixPressure(const double&) override {}
    double relativeMatrixPressure(bool) const override { return 0.0; }
    DVect3 jointNormal() const override { return {}; }
    DVect3 direction() const override { return {}; }
    int32_t jointId() const override { return 0; }
    double temperature(bool) const override { return 0.0; }
    double thermalValue() const override { return 0.0; }
    double aperture(bool) const override { return 0.0; }
    void setAperture(const double&) override {}
    double breakTime() const override { return 0.0; }
    void setBreakStamp(uint32_t, bool) override {}
    double matrixFlowRate(bool) const override { return 0.0; }
    const IFlatJoint* flatJoint() const override { return nullptr; }
    const char* jointSetName() const override { return ""; }
    bool isUnbreakable() const override { return hasFlag(UNBREAKABLE); }
    const void* boreholeLink() const override { return nullptr; }
    void computeStrength(double&, double&) const override {}
    double shearDisplacement(bool, const INode*, const INode*) const override { return 0.0; }
    uint32_t flagWord() const final { return link().flags; }
    double fluidValue(bool, const double&, int) const override { return 0.0; }
    std::string boreholeName(const ILattice*) const override { return std::string(); }
    bool addPermeability(const ILattice*, SymTensor*, const double&, bool) const override { return false; }
    void setBreakTime(const double&) override {}
    bool isSkippedOrInactive() const override { return hasFlag(SKIP_MECH | INACTIVE); }
    const double& areaRef() const override { return area_; }
    const DVect3& normalDirection() const override;
    uint32_t subLatticeLinkCount() const override { return 0; }
    double youngsModulusFactor() const override { return 1.0; }
    double tensileStrengthFactor() const override { return 1.0; }
    double ucsFactor() const override { return 1.0; }
    double toughnessFactor() const override { return 1.0; }
    double jointCrossing() const override { return 1.0; }
    DVect3 pointAlong(const DVect3&, const DVect3&) const override { return {}; }

    // The SpringData part; Exception naming operation for any other spring.
    SpringData& dataPart(const char* operation);
    const SpringData& dataPart(const char* operation) const;

    // The side records (core/SpringSideRecord.h), or their defaults while
    // the spring has none.
    const SpringSideRecords& sideRecords() const {
        const SpringSideRecords* r = currentSideRecords();
        return r ? *r : noSideRecords_;
    }
    bool hasSideRecords() const { return currentSideRecords() != nullptr; }
    // After fields went back to their defaults: an objects record of null
    // pointers goes, then the set once it holds nothing. No other thread
    // may use the spring's side records meanwhile.
    void releaseEmptySideRecords() {
        SpringSideRecords* r = currentSideRecords();
        if (!r) return;
        r->dropEmptyObjects();
        if (!r->holdsNothing()) return;
        __atomic_store_n(&sideRecords_, nullptr, __ATOMIC_RELEASE);
        delete r;
    }
    // The side records, created on first use (atomically: workers that
    // write different fields of one spring keep one set).
    SpringSideRecords& editSideRecords() const {
        SpringSideRecords* r = currentSideRecords();
        if (r) return *r;
        SpringSideRecords* made = new SpringSideRecords();
        if (__atomic_compare_exchange_n(&sideRecords_, &r, made, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
            return *made;
        delete made; // another worker created them first; r holds them
        return *r;
    }

    // The 8-byte fields first (with the store record's place below), then
    // the 32-bit slot and the marker; the SpringData part puts its byte
    // fields in the bytes left after them. area_ and the side-record pointer
    // share 16 bytes, so one line holds both. area_ is written only through
    // setArea (the kind mask).
    int64_t id_ = -1;
    double area_ = 0.0; // m2; the shared Voronoi facet, 0 without one

private:
    mutable SpringSideRecords* sideRecords_ = nullptr; // owned; null while every group has its defaults
    SpringStore* store_ = nullptr;                     // one reference held (null: its list's, given back)
    int32_t slot_ = 0;

public:
    uint8_t marker_ = 0;

protected:
    Spring();
    // A spring holding record slot of store, with a reference to the store
    // its maker took for it.
    Spring(SpringStore* store, int32_t slot) : store_(store), slot_(slot) {}
    // Writes one field of a side record; a default value written to a
    // spring without side records creates nothing.
    template <typename Record, typename T>
    void setSide(SpringSideRecord<Record> SpringSideRecords::*group, T Record::*field, const T& value) const {
        if (!currentSideRecords() && SpringSideRecord<Record>::isDefault(field, value)) return;
        (editSideRecords().*group).set(field, value);
    }
    SpringStore::Link& link() { return store_->link[size_t(slot_)]; }
    const SpringStore::Link& link() const { return store_->link[size_t(slot_)]; }
    SpringStore::Load& load() { return store_->load[size_t(slot_)]; }
    const SpringStore::Load& load() const { return store_->load[size_t(slot_)]; }
    double& pressure() { return store_->pressure[size_t(slot_)]; }
    const double& pressure() const { return store_->pressure[size_t(slot_)]; }
    SpringStore& store() const { return *store_; }
    int64_t slot() const { return slot_; }

private:
    friend class SpringList;
    // Takes the reference for the record at slot of store, drops the old one.
    void moveTo(SpringStore* store, int64_t slot) {
        assert(slot == int32_t(slot)); // a store holds at most 2^31 - 1 records
        store->retain();
        store_->release();
        store_ = store;
        slot_ = int32_t(slot);
    }
    SpringSideRecords* currentSideRecords() const { return __atomic_load_n(&sideRecords_, __ATOMIC_ACQUIRE); }

    inline static const SpringSideRecords noSideRecords_{};
};

} // namespace morvellattice
