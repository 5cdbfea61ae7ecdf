#pragma once
// Mechanical, joint, hydraulic and thermal state of a spring, shared by the
// main-lattice spring SpringML and the sub-lattice spring SpringSB. Abstract:
// the fluid-element and dense-solve entity operations belong to the concrete
// springs.
//
// Construction: id -1, every field 0 or null except jointFlag_ 1, and no
// side record (core/SpringSideRecord.h: its defaults answer, the joint
// crossing 1e-30). A zero variability factor means "not drawn yet".
// The spring owns flatJoint_ and its side records; jointProp_ belongs to the
// lattice and the fluid link to the fluid network.

#include "core/Spring.h"
#include "core/SpringSideRecord.h"

#include "gorsk/CheapSpinLock.h"
#include "gorsk/Vector.h"

#include <cstdint>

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
    // Reads what packState wrote with the same withBase. The joint index selects
    // lattice->stores().jointProps (-1: none; lattice may then be null); without a
    // process domain the fluid-link id is kept as the restored fluid-link id for
    // the fluid network to resolve. Exception for a block cut short, a
    // joint index outside the table or a contact count that is negative or
    // more than the remaining bytes hold.
    void unpackState(bool withBase, Lattice* lattice, QDataStream& in, PackBuffers& buffers);

    // ISpring
    DVect3 normalForce(bool imperial) const override;
    DVect3 shearForce(bool imperial) const override;
    bool hasJointProp() const override { return jointProp_ != nullptr; }
    const IJointProp* jointProp() const override;
    double normalStiffness() const override { return joint_.get().normalStiffness; }
    double shearStiffness() const override { return joint_.get().shearStiffness; }
    int32_t jointNumber() const override;
    double matrixPressure(bool imperial) const override;
    void setMatrixPressure(const double& pressure) final { load().matrixPressure = pressure; }
    double relativeMatrixPressure(bool imperial) const override;
    DVect3 jointNormal() const override;
    DVect3 direction() const override;
    int32_t jointId() const override;
    double temperature(bool imperial) const override;
    double thermalValue() const override { return thermalValue_; }
    double aperture(bool imperial) const override;
    void setAperture(const double& aperture) override { aperture_ = aperture; }
    double breakTime() const final { return break_.get().breakTime; }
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
    void setBreakTime(const double& time) final { break_.set(&SpringBreakRecord::breakTime, time); }
    const DVect3& normalDirection() const override { return restored_.get().normalDirection; }
    uint32_t subLatticeLinkCount() const override { return getSubLatticeLinkCount(); }
    double youngsModulusFactor() const override { return youngsModulusFactor_; }
    double tensileStrengthFactor() const override { return tensileStrengthFactor_; }
    double ucsFactor() const override { return ucsFactor_; }
    double toughnessFactor() const override { return toughnessFactor_; }
    double jointCrossing() const override { return joint_.get().crossing; }
    void setJointCrossing(double t) { joint_.set(&SpringJointRecord::crossing, t); }
    // Break record (SpringBreakRecord).
    double strainEnergy() const { return break_.get().strainEnergy; }
    void setStrainEnergy(double energy) { break_.set(&SpringBreakRecord::strainEnergy, energy); }
    // Fluid-link record (SpringFluidLinkRecord).
    morvel::ThingID* fluidLink() const { return link_.get().fluidLink; }
    void setFluidLink(morvel::ThingID* link) { link_.set(&SpringFluidLinkRecord::fluidLink, link); }
    uint64_t restoredFluidLinkId() const { return link_.get().restoredId; }
    void setRestoredFluidLinkId(uint64_t id) { link_.set(&SpringFluidLinkRecord::restoredId, id); }
    // Restored record (SpringRestoredRecord).
    const DVect3& shearForceRef() const { return restored_.get().shearForce; }
    void setShearForce(const DVect3& force) { restored_.set(&SpringRestoredRecord::shearForce, force); }
    // Facet record (SpringFacetRecord).
    const DVect3& contactPoint() const { return facet_.get().contactPoint; }
    void setContactPoint(const DVect3& point) { facet_.set(&SpringFacetRecord::contactPoint, point); }
    // Joint record (SpringJointRecord).
    void setNormalStiffness(double value) { joint_.set(&SpringJointRecord::normalStiffness, value); }
    void setShearStiffness(double value) { joint_.set(&SpringJointRecord::shearStiffness, value); }
    double jointCohesion() const { return joint_.get().cohesion; }
    void setJointCohesion(double value) { joint_.set(&SpringJointRecord::cohesion, value); }
    double jointTensileStrength() const { return joint_.get().tensileStrength; }
    void setJointTensileStrength(double value) { joint_.set(&SpringJointRecord::tensileStrength, value); }
    double jointValue() const { return joint_.get().value; }
    void setJointValue(double value) { joint_.set(&SpringJointRecord::value, value); }
    double initialAperture() const { return joint_.get().initialAperture; }
    void setInitialAperture(double aperture) { joint_.set(&SpringJointRecord::initialAperture, aperture); }
    double initialJointValue() const { return joint_.get().initialValue; }
    void setInitialJointValue(double value) { joint_.set(&SpringJointRecord::initialValue, value); }
    double accumulatedSlip() const { return joint_.get().accumulatedSlip; }
    void setAccumulatedSlip(double slip) { joint_.set(&SpringJointRecord::accumulatedSlip, slip); }
    DVect3 pointAlong(const DVect3& p1, const DVect3& p2) const override;

    // The hot state, in the spring's store record.
    DVect3& normalForceRef() { return load().force; } // N, the total force of the contact law
    const DVect3& normalForceRef() const { return load().force; }
    double& matrixPressureRef() { return load().matrixPressure; } // Pa
    const double& matrixPressureRef() const { return load().matrixPressure; }
    // Setters of the fields behind the kind mask.
    void setJointProp(JointProp* joint) {
        jointProp_ = joint;
        store().markKind(slot(), SpringStore::Joint, joint != nullptr);
    }
    void setFlatJoint(FlatJoint* flatJoint) {
        flatJoint_ = flatJoint;
        store().markKind(slot(), SpringStore::FlatJoint, flatJoint != nullptr);
    }
    void setNormalDirection(const DVect3& direction) {
        restored_.set(&SpringRestoredRecord::normalDirection, direction);
        store().markKind(slot(), SpringStore::StoredNormal, direction.mag2() != 0.0);
    }
    void setYoungsModulusFactor(double f) { setFactor(youngsModulusFactor_, f); }
    void setTensileStrengthFactor(double f) { setFactor(tensileStrengthFactor_, f); }
    void setUcsFactor(double f) { setFactor(ucsFactor_, f); }
    void setToughnessFactor(double f) { setFactor(toughnessFactor_, f); }
    void setVariabilityFactors(double youngsModulus, double tensileStrength, double ucs, double toughness) {
        youngsModulusFactor_ = youngsModulus;
        tensileStrengthFactor_ = tensileStrength;
        ucsFactor_ = ucs;
        toughnessFactor_ = toughness;
        markFactors();
    }

    // Field order: the byte fields fill the end of the Spring part; then
    // what the general path reads first, then the rest, without padding.
    // jointProp_, flatJoint_, the normal direction and the variability factors
    // are written only through their setters (the kind mask).
    uint8_t jointFlag_ = 1; // impermeable joint; bit 0 mirrored in IMPERMEABLE_JOINT
    CheapSpinLock lock_;
    JointProp* jointProp_ = nullptr;   // the joint that cuts the spring; null when uncut
    FlatJoint* flatJoint_ = nullptr;   // owned; null while the flat-joint model is off
    double youngsModulusFactor_ = 0.0; // the four variability factors stay together, in this order
    double tensileStrengthFactor_ = 0.0;
    double ucsFactor_ = 0.0;
    double toughnessFactor_ = 0.0;
    double aperture_ = 0.0;               // m
    double relativeMatrixPressure_ = 0.0; // Pa
    double temperature_ = 0.0;            // degrees C
    double thermalValue_ = 0.0;
    // The joint's copied stiffnesses, strengths and values; none while the
    // spring is not cut by a joint.
    SpringSideRecord<SpringJointRecord> joint_;
    // Break time and strain energy; none for a spring that never broke.
    SpringSideRecord<SpringBreakRecord> break_;
    // The claiming cluster; none while no cluster claimed the spring.
    SpringSideRecord<SpringFluidLinkRecord> link_;
    // The stored normal and the shear force; none while both are zero (a
    // restore sets them).
    SpringSideRecord<SpringRestoredRecord> restored_;
    // The Voronoi facet's centre; none without a facet.
    SpringSideRecord<SpringFacetRecord> facet_;
    // Linked objects (SpringObjectRecord); none while all are null. The
    // neighbourhood is built on the first local-spring-value query, even
    // through a const spring.
    mutable SpringSideRecord<SpringObjectRecord> objects_;
    // Nodes and springs around the midpoint for the local spring value
    // (cycle/SpringNeighbourhood.h); owned, null until first built.
    SpringNeighbourhood* neighbourhood() const { return objects_.get().neighbourhood; }
    void setNeighbourhood(SpringNeighbourhood* hood) const { objects_.set(&SpringObjectRecord::neighbourhood, hood); }
    // Forgets the neighbourhood, after springs of the lattice were deleted.
    void dropNeighbourhood();

protected:
    SpringData() = default;

private:
    void setFactor(double& factor, double f) {
        factor = f;
        markFactors();
    }
    void markFactors() {
        const bool undrawn = youngsModulusFactor_ == 0.0 || tensileStrengthFactor_ == 0.0 || ucsFactor_ == 0.0 ||
                             toughnessFactor_ == 0.0;
        store().markKind(slot(), SpringStore::FactorsUndrawn, undrawn);
    }
};

} // namespace morvellattice
