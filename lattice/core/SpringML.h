#pragma once
// Spring of the main lattice, held by the lattice's SpringList. Adds the
// fluid-element link, the spring-model state and the dense-solve records.
//
// Construction: the SpringData part, then breakStamp_ 1 and every other
// field 0 or null.
// Destruction frees the dense-solve chain, hands the model state back to its
// spring model, deletes the flat joint and returns the memory to
// "springMemory". fluidElement_ and the borehole link are not owned.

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
    void setAuxValue(const double& value) override { aux_.set(&SpringAuxRecord::auxValue, value); }
    void setModelState(void* state) override { objects_.set(&SpringObjectRecord::modelState, state); }
    FJoint* getFluidElement() const override { return fluidElement_; }
    void setFluidElement(FJoint* element) override { fluidElement_ = element; }
    void setHydraulicStart(const double& value) override { aux_.set(&SpringAuxRecord::hydraulicStart, value); }
    double getHydraulicStart() const override { return aux_.get().hydraulicStart; }
    uint32_t getSubLatticeLinkCount() const override { return subLatticeLinkCount_.load(); }
    double getAuxValue() const override { return aux_.get().auxValue; }
    void setRecordChain(DenseSolveRecord* chain) override { objects_.set(&SpringObjectRecord::recordChain, chain); }
    DenseSolveRecord* getRecordChain() const override { return objects_.get().recordChain; }

    // Packed record: SpringData::packState (with the base when withData), then
    // the main-lattice block: qint32 break stamp, double aux value, bool
    // low-connectivity flag, double hydraulic start, bool aux flag 2,
    // double aux value 2 (from state version 15), the spring model's name
    // (QString, null without a model) and, with a model, the qint32 size of
    // its per-spring state followed by that many bytes. 26 bytes below
    // version 15, 34 from it, without a model.
    QByteArray packState(bool withData, int64_t end1, int64_t end2) const;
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
    // the model has the flat-joint model active. The first form reads the
    // model description of the current model's lattice (none: no flat joint).
    static int64_t packedSize(bool withFlatJoint);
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
    bool hasBoreholeLink() const override { return objects_.get().boreholeLink != nullptr; }
    bool hasFluidElement() const override { return fluidElement_ != nullptr; }
    uint32_t breakStamp() const override { return breakStamp_; }
    ISpringModel* springModel() const override { return springModel_; }
    const void* modelState() const override { return objects_.get().modelState; }
    void* modelState() override { return objects_.get().modelState; }
    const IFJoint* fluidElement() const override;
    IFJoint* fluidElement() override;
    void setBreakStamp(uint32_t value, bool keepIfSet) override;
    // 0 without fluid network; otherwise with its active fluid's flow
    // coefficient (above).
    double matrixFlowRate(bool imperial) const override;
    const void* boreholeLink() const override { return objects_.get().boreholeLink; }
    void setBoreholeLink(FluidBHNode* node) { objects_.set(&SpringObjectRecord::boreholeLink, node); }
    // The tension event that holds the spring (events/AEContainer.h); not
    // owned, null for none. Changed under lock_ in threaded passes.
    AETensionEvent* tensionEvent() const { return objects_.get().tensionEvent; }
    void setTensionEvent(AETensionEvent* event) { objects_.set(&SpringObjectRecord::tensionEvent, event); }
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
    double auxValue2() const { return aux_.get().auxValue2; }
    void setAuxValue2(double value) { aux_.set(&SpringAuxRecord::auxValue2, value); }
    uint8_t auxFlag2() const { return aux_.get().auxFlag2; }
    void setAuxFlag2(uint8_t flag) { aux_.set(&SpringAuxRecord::auxFlag2, flag); }
    void setLocation(const DVect3& location) { aux_.set(&SpringAuxRecord::location, location); }

    // Crack record (SpringCrackRecord): the flat-joint contact law
    // (mechanics/FlatJointLaw.cpp) and the force-displacement step
    // (mechanics/ForceDisplacement.cpp) set the crack stiffness and the
    // pressure at break; the pressure ramp of the simplified regime.
    double crackStiffnessPerArea() const { return crack_.get().crackStiffnessPerArea; }
    void setCrackStiffnessPerArea(double value) { crack_.set(&SpringCrackRecord::crackStiffnessPerArea, value); }
    double pressureAtBreak() const { return crack_.get().pressureAtBreak; }
    void setPressureAtBreak(double value) { crack_.set(&SpringCrackRecord::pressureAtBreak, value); }
    bool pressureRamp() const { return crack_.get().pressureRamp; }
    void setPressureRamp(bool on) { crack_.set(&SpringCrackRecord::pressureRamp, on); }
    double rampStartTime() const { return crack_.get().rampStartTime; }
    void setRampStartTime(double time) { crack_.set(&SpringCrackRecord::rampStartTime, time); }
    double rampStartPressure() const { return crack_.get().rampStartPressure; }
    void setRampStartPressure(double pressure) { crack_.set(&SpringCrackRecord::rampStartPressure, pressure); }

    // Field order: widest first, the bytes last, so that the record holds
    // no padding.
    FJoint* fluidElement_ = nullptr;
    uint32_t breakStamp_ = 1;                      // the lattice's change counter when the spring broke
    std::atomic<uint32_t> subLatticeLinkCount_{0}; // raised by near sub-lattice springs, atomically
    // Saved values no intact pass reads; none while all are 0.
    SpringSideRecord<SpringAuxRecord> aux_;
    // The crack's fluid coupling and pressure ramp; none until the spring
    // breaks.
    SpringSideRecord<SpringCrackRecord> crack_;

    // Set by the force pass when a non-sub-lattice spring has an end node
    // of at most 2 connections; in the spring's store record.
    uint8_t& lowConnectivityFlag() { return link().lowConnectivity; }
    uint8_t lowConnectivityFlag() const { return link().lowConnectivity; }
};

} // namespace morvellattice
