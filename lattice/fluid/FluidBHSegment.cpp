#include "fluid/FluidBHSegment.h"

#include "fluid/FluidBHNode.h"

namespace morvellattice {

FluidBHSegment::FluidBHSegment(int32_t id, FluidBHNode* node1, FluidBHNode* node2)
    : id_(id), node1_(node1), node2_(node2), length_((node2->position_ - node1->position_).mag()),
      elevationDrop_(node1->position_.z() - node2->position_.z()) {}

const IFluidBHNode* FluidBHSegment::getNode1() const { return node1_; }
const IFluidBHNode* FluidBHSegment::getNode2() const { return node2_; }

} // namespace morvellattice
