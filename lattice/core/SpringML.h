#pragma once
// Spring of the main lattice, held by the lattice's SpringList. Adds the
// fluid-element link, the spring-model state and the dense-solve records.
//
// Construction: the SpringData part; the break stamp reads 1.
// Destruction frees the dense-solve chain, hands the model state back to its
// spring model, deletes the flat joint and returns the memory to
// "springMemory". The fluid element and the borehole link are not owned.

#include "core/SpringData.h"
#include "core/SpringSideRecord.h"

#include "gorsk/Vector.h"
#include "worrin/Thing.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace morvellattice {

class AETensionEvent;
class FluidBHNode;
class ModelData;

class SpringML : public SpringData {
    friend class SpringList;
    SpringML(SpringStore* store, int32_t slot) : SpringData(store, slot) {}

public:
    static constexpr uint32_t typeCode = 0x4E5D0BBD;

    SpringML() = default;
    SpringML(const SpringML&) = delete;
    SpringML& operator=(const SpringML&) = delete;
    ~SpringML() override;

    // morvel::Thing
    uint32_t getType() const override { return typeCode; }
    const char* getTypeName() const override { return "SpringML"; }
    const void* convertToType(uint32_t type) const override;

    // Entity operations.
    void setAuxValue(const double& value) override {
        setSide(&SpringSideRecords::aux, &SpringAuxRecord::auxValue, value);
    }
    void setModelState(void* state) override {
        setSide(&SpringSideRecords::objects, &SpringObjectRecord::modelState, state);
    }
    FJoint* getFluidElement() const final { return sideRecords().fluidElement; }
    void setFluidElement(FJoint* element) final {
        if (element || hasSideRecords()) editSideRecords().fluidElement = element;
    }
    void setHydraulicStart(const double& value) override {
        setSide(&SpringSideRecords::aux, &SpringAuxRecord::hydraulicStart, value);
    }
    double getHydraulicStart() const override { return sideRecords().aux.get().hydraulicStart; }
    uint32_t getSubLatticeLinkCount() const final { return sideRecords().subLatticeLinkCount.load(); }
    // Raises the count by one, atomically.
    void addSubLatticeLink() { editSideRecords().subLatticeLinkCount.fetch_add(1); }
    double getAuxValue() const override { return sideRecords().aux.get().auxValue; }
    void setRecordChain(DenseSolveRecord* chain) override {
        setSide(&SpringSideRecords::objects, &SpringObjectRecord::recordChain, chain);
    }
    DenseSolveRecord* getRecordChain() const override { return sideRecords().objects.get().recordChain; }

    // Packed record: SpringData::packState (with the base when withData), then
    // the main-lattice block: qint32 break stamp, double aux value, bool
    // low-connectivity flag, double hydraulic start, bool aux flag 2,
    // double aux value 2 (from state version 15), the spring model's name
    // (QString, null without a model) and, with a model, the qint32 size of
    // its per-spring state followed by that many bytes. 26 bytes below
    // version 15, 34 from it, without a model.
    QByteArray packState(bool withData, int64_t end1, int64_t end2) const;
    // The same record appended to out (no allocation per record).
    void packStateTo(PackedWriter& out, bool withData, int64_t end1, int64_t end2) const;
    // Reads what packState wrote, the main-lattice block field by field, so that
    // a model's state of any length keeps the stream aligned. The named
    // model is looked up among the loaded ones (SpringModelLookup); its
    // state is created by the model and filled from the record. Exception
    // ("Unable to load file. Missing spring model '%1'") for a model that
    // is not loaded, ("Spring model data size buffer is greated than
    // allocated buffer'%1'") for a state size other than the model's, and
    // for a name or state longer than the remaining bytes or a record cut
    // short.
    void readState(bool withData, Lattice* lattice, QDataStream& in, PackBuffers& buffers);
    // Bytes of a full record of a fresh spring (end values 0), with a flat
    // joint of the model's number of contact points when withFlatJoint and
    // the model description has the flat-joint model active (none: no flat
    // joint).
    static int64_t packedSize(bool withFlatJoint, const ModelData* model);

    // True when node state bit 32 is set on either end node.
    bool endNodeHasStateBit32(const Lattice& lattice) const;
    // (p1 - p2) 12 f K / L (m3/s; bbl/min x 377.38864623 when imperial):
    // p the end nodes' mean pressures valueSum / sumCount (0 without
    // contributions), K the mean permeability term x s^2 along the spring
    // (the tensors' u^T T u when an end material is anisotropic), f the
    // active fluid's flow coefficient. 0 for coincident end nodes.
    double matrixFlowRate(bool imperial, double flowCoefficient) const;

    // ISpring
    DVect3 location(bool imperial) const override;
    bool hasBoreholeLink() const override { return sideRecords().objects.get().boreholeLink != nullptr; }
    bool hasFluidElement() const override { return getFluidElement() != nullptr; }
    uint32_t breakStamp() const final { return sideRecords().breakRecord.get().breakStamp; }
    // Writes the stamp alone (a restore; setBreakStamp marks the spring).
    void setBreakStampValue(uint32_t value) {
        setSide(&SpringSideRecords::breakRecord, &SpringBreakRecord::breakStamp, value);
    }
    ISpringModel* springModel() const override { return sideRecords().objects.get().springModel; }
    const void* modelState() const override { return sideRecords().objects.get().modelState; }
    void* modelState() override { return sideRecords().objects.get().modelState; }
    const IFJoint* fluidElement() const override;
    IFJoint* fluidElement() override;
    void setBreakStamp(uint32_t value, bool keepIfSet) override;
    // 0 without fluid network; otherwise with its active fluid's flow
    // coefficient (above).
    double matrixFlowRate(bool imperial) const override;
    const void* boreholeLink() const override { return sideRecords().objects.get().boreholeLink; }
    void setBoreholeLink(FluidBHNode* node) {
        setSide(&SpringSideRecords::objects, &SpringObjectRecord::boreholeLink, node);
    }
    // The tension event that holds the spring (events/AEContainer.h); not
    // owned, null for none. Changed under lock_ in threaded passes. The
    // store record's TensionLinked mark follows it (it travels with the
    // record wherever the record is copied).
    AETensionEvent* tensionEvent() const { return sideRecords().objects.get().tensionEvent; }
    void setTensionEvent(AETensionEvent* event) {
        setSide(&SpringSideRecords::objects, &SpringObjectRecord::tensionEvent, event);
        store().markEvent(slot(), SpringStore::TensionLinked, event != nullptr);
    }
    // Whether the spring links a tension event, from its store record.
    bool tensionLinked() const { return (link().eventMarks & SpringStore::TensionLinked) != 0; }
    // Whether the spring may be a key of its lattice's slip-event map
    // (events/AEContainer.h), from its store record: set with every entry,
    // cleared when its entry goes or is found missing; a spring without
    // the mark maps no event. Changed by the worker that runs the spring in
    // a pass, or between passes; it travels with the record as the
    // TensionLinked mark does.
    bool slipMapped() const { return (link().eventMarks & SpringStore::SlipMapped) != 0; }
    void setSlipMapped(bool on) { store().markEvent(slot(), SpringStore::SlipMapped, on); }
    // Whether the spring was last claimed by a tension event that closed,
    // its link given up then (AEContainer::releaseClosedClaims): a claim
    // treats it as held by a closed event. Never set with a link.
    bool claimedByClosedEvent() const { return closedClaim_ != 0; }
    void setClaimedByClosedEvent(bool on) { closedClaim_ = on ? 1 : 0; }
    // The fluid element's value of kind 0..6 (elementValue), 1.0 for kind 7;
    // 0 without an element or for any other kind.
    double fluidValue(bool imperial, const double& apertureArgument, int kind) const override;
    // Value of kind 0..6 of a fluid element: 0 aperture, 1 conductivity for
    // apertureArgument, 2 proppant concentration, 3 effective aperture,
    // 4 pressure, 5 proppant stress, 6 saturation; 0 for any other kind
    // (kind 7 belongs to the caller). Imperial units with the flag.
    static double elementValue(const FJoint& element, bool imperial, const double& apertureArgument, int kind);
    std::string boreholeName(const ILattice* lattice) const override;

    // Aux record (SpringAuxRecord).
    double auxValue2() const { return sideRecords().aux.get().auxValue2; }
    void setAuxValue2(double value) { setSide(&SpringSideRecords::aux, &SpringAuxRecord::auxValue2, value); }
    uint8_t auxFlag2() const { return sideRecords().aux.get().auxFlag2; }
    void setAuxFlag2(uint8_t flag) { setSide(&SpringSideRecords::aux, &SpringAuxRecord::auxFlag2, flag); }
    void setLocation(const DVect3& location) { setSide(&SpringSideRecords::aux, &SpringAuxRecord::location, location); }

    // Crack record (SpringCrackRecord): the flat-joint contact law
    // (mechanics/FlatJointLaw.cpp) and the force-displacement step
    // (mechanics/ForceDisplacement.cpp) set the crack stiffness and the
    // pressure at break; the pressure ramp of the simplified regime.
    double crackStiffnessPerArea() const { return sideRecords().crack.get().crackStiffnessPerArea; }
    void setCrackStiffnessPerArea(double value) {
        setSide(&SpringSideRecords::crack, &SpringCrackRecord::crackStiffnessPerArea, value);
    }
    double pressureAtBreak() const { return sideRecords().crack.get().pressureAtBreak; }
    void setPressureAtBreak(double value) {
        setSide(&SpringSideRecords::crack, &SpringCrackRecord::pressureAtBreak, value);
    }
    bool pressureRamp() const { return sideRecords().crack.get().pressureRamp; }
    void setPressureRamp(bool on) { setSide(&SpringSideRecords::crack, &SpringCrackRecord::pressureRamp, on); }
    double rampStartTime() const { return sideRecords().crack.get().rampStartTime; }
    void setRampStartTime(double time) { setSide(&SpringSideRecords::crack, &SpringCrackRecord::rampStartTime, time); }
    double rampStartPressure() const { return sideRecords().crack.get().rampStartPressure; }
    void setRampStartPressure(double pressure) {
        setSide(&SpringSideRecords::crack, &SpringCrackRecord::rampStartPressure, pressure);
    }

    // Set by the force pass when a non-sub-lattice spring has an end node
    // of at most 2 connections; in the spring's store record.
    uint8_t& lowConnectivityFlag() { return link().lowConnectivity; }
    uint8_t lowConnectivityFlag() const { return link().lowConnectivity; }
};

// The entity header, id, area, side-record pointer, store place and byte
// fields; the rest is in the store or the side records.
static_assert(sizeof(SpringML) == 56, "a main-lattice spring takes 56 bytes of the spring pool");
static_assert(alignof(SpringML) <= 8, "the spring pool hands out 8-byte aligned records");

} // namespace morvellattice
