#pragma once
// Mechanical, joint, hydraulic and thermal state of a spring, shared by the
// main-lattice spring SpringML and the sub-lattice spring SpringSB. Abstract:
// the fluid-element and dense-solve entity operations belong to the concrete
// springs.
//
// Construction: id -1, every field 0 or null except jointFlag_ 1, and no
// side record (core/SpringSideRecord.h: its defaults answer, the joint
// crossing 1e-30). A zero variability factor means "not drawn yet".
// The spring owns the flat joint and its side records; the joint belongs to
// the lattice and the fluid link to the fluid network.

#include "core/Spring.h"
#include "core/SpringSideRecord.h"

#include "gorsk/CheapSpinLock.h"
#include "gorsk/Vector.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace morvellattice {

class JointProp;
class FlatJoint;
class FJoint;

class SpringData : public Spring {
public:
    static constexpr uint32_t typeCode = 0x4BB110BD;

    ~SpringData() override;

    // morvel::Thing
    uint32_t getType() const override { return typeCode; }
    const char* getTypeName() const override { return "SpringData"; }
    const void* convertToType(uint32_t type) const override;

    // Entity operations.
    void archiveState(Archive&) override {}
    void setAuxValue(const double& value) override = 0;
    virtual FJoint* getFluidElement() const = 0;
    virtual void setFluidElement(FJoint* element) = 0;
    virtual void setHydraulicStart(const double& value) = 0;
    virtual double getHydraulicStart() const = 0;
    virtual uint32_t getSubLatticeLinkCount() const = 0;
    virtual double getAuxValue() const = 0;
    virtual void setRecordChain(DenseSolveRecord* chain) = 0;
    virtual DenseSolveRecord* getRecordChain() const = 0;

    // Packed form: the base block when withBase, then the data block (230
    // bytes; 254 from state version 8, 262 from 34, 270 from 36), then the
    // flat-joint block with its contacts (with withBase and a flat joint).
    // The fields follow the state version in force (StateVersion).
    QByteArray packState(bool withBase, int64_t end1, int64_t end2) const;
    void packStateTo(PackedWriter& out, bool withBase, int64_t end1, int64_t end2) const;
    // Reads what packState wrote with the same withBase. The joint index selects
    // lattice->jointProps() (-1: none; lattice may then be null); without a
    // process domain the fluid-link id is kept as the restored fluid-link id for
    // the fluid network to resolve. Exception for a block cut short, a
    // joint index outside the table or a contact count that is negative or
    // more than the remaining bytes hold.
    void unpackState(bool withBase, Lattice* lattice, QDataStream& in, PackBuffers& buffers);

    // ISpring
    DVect3 normalForce(bool imperial) const override;
    DVect3 shearForce(bool imperial) const override;
    bool hasJointProp() const override { return getJointProp() != nullptr; }
    const IJointProp* jointProp() const override;
    double normalStiffness() const override { return sideRecords().joint.get().normalStiffness; }
    double shearStiffness() const override { return sideRecords().joint.get().shearStiffness; }
    int32_t jointNumber() const override;
    double matrixPressure(bool imperial) const override;
    void setMatrixPressure(const double& value) final { pressure() = value; }
    double relativeMatrixPressure(bool imperial) const override;
    DVect3 jointNormal() const override;
    DVect3 direction() const override;
    int32_t jointId() const override;
    double temperature(bool imperial) const override;
    double thermalValue() const final { return store().value(slot(), SpringStore::ThermalValue); }
    double aperture(bool imperial) const override;
    void setAperture(const double& aperture) final { store().setValue(slot(), SpringStore::Aperture, aperture); }
    double breakTime() const final { return sideRecords().breakRecord.get().breakTime; }
    const IFlatJoint* flatJoint() const override;
    const char* jointSetName() const override;
    // Tensile and toughness strength (N). A Voronoi spring (contact area,
    // no joint, intact): area mean(T) p2 and area mean(KIc) p2 / (p3
    // sqrt(s res)); otherwise mean(tensile term) s^2 and mean(toughness
    // term) s sqrt(s) of the lattice's material terms. Both end materials
    // anisotropic: each scaled by F(r) of the angle between the spring and
    // the mean anisotropy normal, F(1) = 1.
    void computeStrength(double& tensileStrength, double& toughnessStrength) const override;
    double shearDisplacement(bool imperial, const INode* a, const INode* b) const override;
    // Adds k (I - n n) with n the unit end-to-end direction and k the
    // conductivity (kind 1) x r^2 when the proppant stress is not 0, else
    // w^3 r^2 / 12 with cubicLaw, else 0 (w kind 3, r the spring radius).
    // False without a fluid element; true with one, even for a null sum.
    bool addPermeability(const ILattice* lattice, SymTensor* sum, const double& apertureArgument,
                         bool cubicLaw) const override;
    void setBreakTime(const double& time) final {
        setSide(&SpringSideRecords::breakRecord, &SpringBreakRecord::breakTime, time);
    }
    const DVect3& normalDirection() const override { return sideRecords().restored.get().normalDirection; }
    uint32_t subLatticeLinkCount() const override { return getSubLatticeLinkCount(); }
    // The variability factors, in the spring's store record (0: not drawn yet).
    double youngsModulusFactor() const final { return store().factor(slot(), SpringStore::YoungsModulusFactor); }
    double tensileStrengthFactor() const final { return store().factor(slot(), SpringStore::TensileStrengthFactor); }
    double ucsFactor() const final { return store().factor(slot(), SpringStore::UcsFactor); }
    double toughnessFactor() const final { return store().factor(slot(), SpringStore::ToughnessFactor); }
    double jointCrossing() const override { return sideRecords().joint.get().crossing; }
    void setJointCrossing(double t) { setSide(&SpringSideRecords::joint, &SpringJointRecord::crossing, t); }
    // Break record (SpringBreakRecord).
    double strainEnergy() const { return sideRecords().breakRecord.get().strainEnergy; }
    void setStrainEnergy(double energy) {
        setSide(&SpringSideRecords::breakRecord, &SpringBreakRecord::strainEnergy, energy);
    }
    // Fluid-link record (SpringFluidLinkRecord).
    morvel::ThingID* fluidLink() const { return sideRecords().link.get().fluidLink; }
    // The fluid element keeps whether a wellbore cluster claimed the spring.
    void setFluidLink(morvel::ThingID* link) {
        setSide(&SpringSideRecords::link, &SpringFluidLinkRecord::fluidLink, link);
        tellFluidElement();
    }
    uint64_t restoredFluidLinkId() const { return sideRecords().link.get().restoredId; }
    void setRestoredFluidLinkId(uint64_t id) {
        setSide(&SpringSideRecords::link, &SpringFluidLinkRecord::restoredId, id);
    }
    // Restored record (SpringRestoredRecord).
    const DVect3& shearForceRef() const { return sideRecords().restored.get().shearForce; }
    void setShearForce(const DVect3& force) {
        setSide(&SpringSideRecords::restored, &SpringRestoredRecord::shearForce, force);
    }
    // Facet record (SpringFacetRecord), in the side-record set.
    const DVect3& contactPoint() const { return sideRecords().facet.contactPoint; }
    void setContactPoint(const DVect3& point) {
        const DVect3 none;
        if (!hasSideRecords() && std::memcmp(&point, &none, sizeof(DVect3)) == 0) return;
        editSideRecords().facet.contactPoint = point;
    }
    // Joint record (SpringJointRecord).
    void setNormalStiffness(double value) {
        setSide(&SpringSideRecords::joint, &SpringJointRecord::normalStiffness, value);
    }
    void setShearStiffness(double value) {
        setSide(&SpringSideRecords::joint, &SpringJointRecord::shearStiffness, value);
    }
    double jointCohesion() const { return sideRecords().joint.get().cohesion; }
    void setJointCohesion(double value) { setSide(&SpringSideRecords::joint, &SpringJointRecord::cohesion, value); }
    double jointTensileStrength() const { return sideRecords().joint.get().tensileStrength; }
    void setJointTensileStrength(double value) {
        setSide(&SpringSideRecords::joint, &SpringJointRecord::tensileStrength, value);
    }
    double jointValue() const { return sideRecords().joint.get().value; }
    void setJointValue(double value) { setSide(&SpringSideRecords::joint, &SpringJointRecord::value, value); }
    double initialAperture() const { return sideRecords().joint.get().initialAperture; }
    void setInitialAperture(double aperture) {
        setSide(&SpringSideRecords::joint, &SpringJointRecord::initialAperture, aperture);
    }
    double initialJointValue() const { return sideRecords().joint.get().initialValue; }
    // Aperture (m) of the fluid joint of a spring cut by a joint set, as the
    // set gave it: the set's aperture (the initial joint value), at least
    // the joint's gap (the initial aperture).
    double initialFluidAperture() const { return std::max(initialJointValue(), initialAperture()); }
    void setInitialJointValue(double value) {
        setSide(&SpringSideRecords::joint, &SpringJointRecord::initialValue, value);
    }
    double accumulatedSlip() const { return sideRecords().joint.get().accumulatedSlip; }
    void setAccumulatedSlip(double slip) {
        setSide(&SpringSideRecords::joint, &SpringJointRecord::accumulatedSlip, slip);
    }
    DVect3 pointAlong(const DVect3& p1, const DVect3& p2) const override;

    // The store's value columns, in SI units.
    double apertureValue() const { return store().value(slot(), SpringStore::Aperture); } // m
    double relativeMatrixPressureValue() const {
        return store().value(slot(), SpringStore::RelativeMatrixPressure);
    } // Pa
    void setRelativeMatrixPressure(double pressure) {
        store().setValue(slot(), SpringStore::RelativeMatrixPressure, pressure);
    }
    double temperatureValue() const { return store().value(slot(), SpringStore::Temperature); } // degrees C
    void setTemperature(double temperature) { store().setValue(slot(), SpringStore::Temperature, temperature); }
    void setThermalValue(double value) { store().setValue(slot(), SpringStore::ThermalValue, value); }

    // The joint that cuts the spring (owned by the lattice), null when uncut;
    // the flat joint (owned), null while the flat-joint model is off.
    JointProp* getJointProp() const { return sideRecords().joint.get().prop; }
    FlatJoint* getFlatJoint() const { return sideRecords().flatJoint; }

    // The hot state, in the spring's store record.
    DVect3& normalForceRef() { return load().force; } // N, the total force of the contact law
    const DVect3& normalForceRef() const { return load().force; }
    double& matrixPressureRef() { return pressure(); } // Pa
    const double& matrixPressureRef() const { return pressure(); }
    // Setters of the fields behind the kind mask.
    void setJointProp(JointProp* joint) {
        setSide(&SpringSideRecords::joint, &SpringJointRecord::prop, joint);
        store().markKind(slot(), SpringStore::Joint, joint != nullptr);
    }
    // Takes ownership of flatJoint; the one held before is not deleted.
    void setFlatJoint(FlatJoint* flatJoint) {
        if (flatJoint || hasSideRecords()) editSideRecords().flatJoint = flatJoint;
        store().markKind(slot(), SpringStore::FlatJoint, flatJoint != nullptr);
    }
    void setNormalDirection(const DVect3& direction) {
        setSide(&SpringSideRecords::restored, &SpringRestoredRecord::normalDirection, direction);
        store().markKind(slot(), SpringStore::StoredNormal, direction.mag2() != 0.0);
    }
    void setYoungsModulusFactor(double f) { setFactor(SpringStore::YoungsModulusFactor, f); }
    void setTensileStrengthFactor(double f) { setFactor(SpringStore::TensileStrengthFactor, f); }
    void setUcsFactor(double f) { setFactor(SpringStore::UcsFactor, f); }
    void setToughnessFactor(double f) { setFactor(SpringStore::ToughnessFactor, f); }
    void setVariabilityFactors(double youngsModulus, double tensileStrength, double ucs, double toughness) {
        store().setFactors(slot(), {youngsModulus, tensileStrength, ucs, toughness});
    }

    // The byte fields fill the end of the Spring part. The joint, the flat
    // joint, the normal direction and the variability factors are written
    // only through their setters (the kind mask).
    uint8_t jointFlag_ = 1; // impermeable joint; bit 0 mirrored in IMPERMEABLE_JOINT
    CheapSpinLock lock_;
    // Main lattice only: claimed by a tension event that has closed since
    // (SpringML::claimedByClosedEvent).
    uint8_t closedClaim_ = 0;
    // Nodes and springs around the midpoint for the local spring value
    // (core/SpringNeighbourhood.h); owned, null until first built, even
    // through a const spring.
    SpringNeighbourhood* neighbourhood() const { return sideRecords().objects.get().neighbourhood; }
    void setNeighbourhood(SpringNeighbourhood* hood) const {
        setSide(&SpringSideRecords::objects, &SpringObjectRecord::neighbourhood, hood);
    }
    // Forgets the neighbourhood, after springs of the lattice were deleted.
    void dropNeighbourhood();

protected:
    SpringData() = default;
    SpringData(SpringStore* store, int32_t slot) : Spring(store, slot) {}

private:
    void setFactor(SpringStore::Factor which, double f) {
        double factors[SpringStore::factorKinds];
        for (int k = 0; k < SpringStore::factorKinds; ++k)
            factors[k] = store().factor(slot(), SpringStore::Factor(k));
        factors[which] = f;
        store().setFactors(slot(), factors);
    }
};

} // namespace morvellattice
