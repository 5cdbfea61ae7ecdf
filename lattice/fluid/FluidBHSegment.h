#pragma once
// A straight piece of well between two flow nodes of one borehole. Owned by
// its FluidBorehole; the nodes are not owned.
//
// length_ = |node2 - node1| (m); elevationDrop_ = z(node1) - z(node2) (m).

#include "fluid/IFluidBHSegment.h"

#include <cstdint>

namespace morvellattice {

class FluidBHNode;

class FluidBHSegment final : public IFluidBHSegment {
public:
    // Both nodes must be non-null; the borehole checks that.
    FluidBHSegment(int32_t id, FluidBHNode* node1, FluidBHNode* node2);
    FluidBHSegment(const FluidBHSegment&) = delete;
    FluidBHSegment& operator=(const FluidBHSegment&) = delete;

    // IFluidBHSegment
    const IFluidBHNode* getNode1() const override;
    const IFluidBHNode* getNode2() const override;
    const IFluidBHSegment* getNext() const override { return next_; }

    int32_t id_;         // 1-based within its borehole
    FluidBHNode* node1_; // upstream
    FluidBHNode* node2_; // downstream
    FluidBHSegment* next_ = nullptr;
    double length_;
    double elevationDrop_;
};

} // namespace morvellattice
