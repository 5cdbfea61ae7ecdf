#pragma once
// Spring of the sub-lattice. Besides the SpringData state it keeps two lists
// of main-lattice springs: those that cross its contact disk and its (at
// most 20) nearest ones, through which its readers see the fluid network.
// Carries flag SUB_LATTICE. It has no fluid element, dense-solve chain,
// spring-model state or break stamp of its own.

#include "core/SpringData.h"

#include "gorsk/Vector.h"

#include <QVector>
#include <cstdint>
#include <string>

namespace morvellattice {

class SpringML;

class SpringSB : public SpringData {
public:
    static constexpr uint32_t typeCode = 0x4CD110BD;

    struct CrossingLink {
        SpringML* spring = nullptr;
        DVect3 point;
    };
    struct NearestLink {
        SpringML* spring = nullptr;
        double distance2 = 0.0; // squared distance from this spring's midpoint
    };

    SpringSB() = default;
    SpringSB(const SpringSB&) = delete;
    SpringSB& operator=(const SpringSB&) = delete;
    ~SpringSB() override;

    // morvel::Thing
    uint32_t getType() const override { return typeCode; }
    const char* getTypeName() const override { return "SpringSB"; }
    const void* convertToType(uint32_t type) const override;

    // Entity operations.
    void setAuxValue(const double&) override {}
    // "<nearest count>, <crossing count>, yes|no" (the marker).
    QString description() const override;
    FJoint* getFluidElement() const override { return nullptr; }
    void setFluidElement(FJoint*) override {}
    void setHydraulicStart(const double&) override {}
    double getHydraulicStart() const override { return 0.0; }
    uint32_t getSubLatticeLinkCount() const override { return 0; }
    double getAuxValue() const override { return 0.0; }
    void setRecordChain(DenseSolveRecord*) override {}
    DenseSolveRecord* getRecordChain() const override { return nullptr; }
    // True when an end node of a nearest main spring has a mark above 0.
    virtual bool hasActiveLinkedNode() const;

    // ISpring
    // True when any nearest main spring has a fluid element.
    bool hasFluidElement() const override;
    // The first borehole link of the nearest main springs' end nodes (first
    // end before second), null when none.
    const void* boreholeLink() const override;
    double fluidValue(bool imperial, const double& apertureArgument, int kind) const override;
    std::string boreholeName(const ILattice* lattice) const override;

    QVector<CrossingLink> crossingSprings_;
    QVector<NearestLink> nearestSprings_;
};

} // namespace morvellattice
