/*
 * The getters sit here because converting to IFluidBHNode needs the complete FluidBHNode type.
 */
#include "fluid/FluidBHSegment.h"

#include "fluid/FluidBHNode.h"

namespace morvellattice {

const IFluidBHNode* FluidBHSegment::getNode1() const { return node1_; }
const IFluidBHNode* FluidBHSegment::getNode2() const { return node2_; }

} // namespace morvellattice
