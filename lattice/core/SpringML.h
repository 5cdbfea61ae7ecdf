#pragma once
// Spring of the main lattice, held by the lattice's SpringList. Adds the
// fluid-element link, the spring-model state and the dense-solve records.
//
// Construction: link part first (pointers null, flag 1), then the SpringData
// part, then breakStamp_ 1 and every other field 0 or null.
// Destruction frees the dense-solve chain, hands modelState_ back to its
// spring model, deletes the flat joint and returns the memory to
// "springMemory". fluidElement_ and boreholeLink_ are not owned.

#include "core/SpringData.h"

#include "gorsk/Vector.h"
#include "worrin/Thing.h"

#include <cstdint>
#include <string>

namespace morvellattice {

class FluidBHNode;

class SpringML : public morvel::Link<SpringML>, public SpringData {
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
    void setAuxValue(const double& value) override { auxValue_ = value; }
    void setModelState(void* state) override { modelState_ = state; }
    FJoint* getFluidElement() const override { return fluidElement_; }
    void setFluidElement(FJoint* element) override { fluidElement_ = element; }
    void setHydraulicStart(const double& value) override { hydraulicStart_ = value; }
    double getHydraulicStart() const override { return hydraulicStart_; }
    uint32_t getSubLatticeLinkCount() const override { return subLatticeLinkCount_; }
    double getAuxValue() const override { return auxValue_; }
    void setRecordChain(DenseSolveRecord* chain) override { recordChain_ = chain; }
    DenseSolveRecord* getRecordChain() const override { return recordChain_; }

    // Packed record: SpringData::pack (with the base when withData), then
    // the main-lattice block. packedSize: bytes of a full record. Not in this
    // build yet.
    QByteArray pack(bool withData, int64_t end1, int64_t end2) const;
    void unpack(bool withData, Lattice* lattice, QDataStream& in, PackBuffers& buffers);
    static int64_t packedSize(bool withFlatJoint);

    // ISpring
    DVect3 location(bool imperial) const override;
    bool hasBoreholeLink() const override { return boreholeLink_ != nullptr; }
    bool hasFluidElement() const override { return fluidElement_ != nullptr; }
    uint32_t breakStamp() const override { return breakStamp_; }
    ISpringModel* springModel() const override { return springModel_; }
    const void* modelState() const override { return modelState_; }
    void* modelState() override { return modelState_; }
    const IFJoint* fluidElement() const override;
    IFJoint* fluidElement() override;
    void setBreakStamp(uint32_t value, bool keepIfSet) override;
    double matrixFlowRate(bool imperial) const override;
    const void* boreholeLink() const override { return boreholeLink_; }
    double fluidValue(bool imperial, const double& apertureArgument, int kind) const override;
    std::string boreholeName(const ILattice* lattice) const override;

    FJoint* fluidElement_ = nullptr;
    uint32_t breakStamp_ = 1;              // the lattice's change counter when the spring broke
    FluidBHNode* boreholeLink_ = nullptr;  // borehole flow node the spring serves
    double auxValue_ = 0.0;
    DenseSolveRecord* recordChain_ = nullptr; // owned
    uint8_t lowConnectivityFlag_ = 0;
    double hydraulicStart_ = 0.0;
    uint8_t auxFlag2_ = 0;
    void* modelState_ = nullptr;           // per-spring state of springModel_
    double auxValue2_ = 0.0;
    DVect3 location_;                      // m
    uint32_t subLatticeLinkCount_ = 0;
};

} // namespace morvellattice
