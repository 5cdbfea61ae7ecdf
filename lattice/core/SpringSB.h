#pragma once
// Spring of the sub-lattice. Besides the SpringData state it keeps two lists
// of main-lattice springs: those that cross its contact disk and its (at
// most 20) nearest ones, through which it takes joint, strength, pressure
// and fluid values from the main lattice. Carries flag SUB_LATTICE. It has
// no fluid element, dense-solve chain, spring-model state or break stamp of
// its own.
//
// The sub-lattice resolution is IGlobal::finestResolution of the current
// model. The lists are built once, on a worker thread per chunk of springs,
// each call appending only to its own spring's lists under its lock; the
// averaging operations read them without locking afterwards.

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

    // ---- Links to the main lattice ----

    // Rebuilds both lists from this spring's end positions a and b: the
    // main springs whose midpoint lies within 1.5 model resolutions of the
    // midpoint m (the main lattice's spring cell space) are taken in id
    // order; crossingSprings_ gets those whose segment crosses the disk of
    // centre m, normal unit(a - b) and radius half the sub-lattice
    // resolution; nearestSprings_ the 20 nearest by squared distance from m
    // to their segment, ascending. Exception without model, lattice or
    // spring cell space; std::out_of_range for a main end node outside the
    // node array.
    void collectCrossingSprings(const DVect3& a, const DVect3& b);
    // Adds 1 (atomically) to subLatticeLinkCount_ of every intact nearest
    // main spring whose squared distance is below twice the sub-lattice
    // resolution (a length compared with a squared length, as the law has it).
    void countNearSprings();
    // Mean matrix pressure of the crossing springs with (withFluid) or
    // without a fluid element; without any, that of the first such nearest
    // spring; 0 when there is none either.
    double averageNeighbourValue(bool withFluid) const override;
    // Joint cohesion and tensile strength from the same selection; unchanged
    // when nothing is selected.
    void averageJointStrengths(bool withFluid);
    // Mean joint area factor of the crossing springs' joints (a negative
    // factor of a sub-lattice spring's joint computed first and stored), or
    // of the first jointed nearest spring; the mean when positive, else -1.
    double averageJointValue();
    // The four variability factors: 1.0, then the inverse-distance mean
    // (weight 1 / D, 10000 for D = 0, D between the midpoints) of the
    // nearest springs' factors. The end nodes come from the model's
    // sub-lattice; the At form takes the midpoint.
    void interpolateFactors();
    void interpolateFactorsAt(const DVect3& midpoint);
    // fluidValue with the midpoint given.
    double fluidValueAt(const DVect3& midpoint, bool imperial, const double& apertureArgument, int kind) const;

    // ISpring
    // True when any nearest main spring has a fluid element.
    bool hasFluidElement() const override;
    // The first borehole link of the nearest main springs' end nodes (first
    // end before second), null when none.
    const void* boreholeLink() const override;
    // Inverse-distance mean over the nearest main springs (weight as for the
    // factors) of their elements' value of kind 0..6, or for kind 7 their
    // activity flag; springs without an element add weight but no value.
    // 0 when no nearest spring has a fluid element.
    double fluidValue(bool imperial, const double& apertureArgument, int kind) const override;
    std::string boreholeName(const ILattice* lattice) const override;

    QVector<CrossingLink> crossingSprings_;
    QVector<NearestLink> nearestSprings_;
    // 1 when neither end node lies in this rank's box (the sub-lattice ghost
    // exchange sets it); not stored.
    uint8_t flag_ = 0;

private:
    // Midpoint of the end nodes in the model's sub-lattice.
    DVect3 subLatticeMidpoint(const char* operation) const;
};

static_assert(alignof(SpringSB) <= 8, "the spring pool hands out 8-byte aligned records");

} // namespace morvellattice
