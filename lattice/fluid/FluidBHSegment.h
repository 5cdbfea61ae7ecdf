#pragma once
// A straight piece of well between two flow nodes of one borehole. Owned by
// its FluidBorehole; the nodes are not owned.
//
// length_ = |node2 - node1| (m, 0 after a restore, which does not store it);
// elevationDrop_ = z(node1) - z(node2) (m); resistance_ = the borehole's
// friction coefficient x length_.

#include "fluid/IFluidBHSegment.h"

#include <cstdint>

namespace morvellattice {

class FluidBHNode;

class FluidBHSegment final : public IFluidBHSegment {
public:
    FluidBHSegment(int32_t id, FluidBHNode* node1, FluidBHNode* node2) : id_(id), node1_(node1), node2_(node2) {}
    FluidBHSegment(const FluidBHSegment&) = delete;
    FluidBHSegment& operator=(const FluidBHSegment&) = delete;

    // IFluidBHSegment
    const IFluidBHNode* getNode1() const override;
    const IFluidBHNode* getNode2() const override;
    const IFluidBHSegment* getNext() const override { return next_; }

    int32_t id_;         // 1-based within its borehole
    FluidBHNode* node1_; // upstream; null when a restore could not resolve it
    FluidBHNode* node2_; // downstream
    FluidBHSegment* next_ = nullptr;
    double resistance_ = 0.0;
    double elevationDrop_ = 0.0;
    double length_ = 0.0;
};

} // namespace morvellattice
