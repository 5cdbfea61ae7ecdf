#pragma once
// What the matrix-flow and thermal sub-steps share: the own-spring bound of
// a split run, the argument checks, the fluid operations and the node-sum
// reset pass.

#include "core/NodeArray.h"

#include <cstdint>

namespace morvellattice {

class Lattice;
class SpringML;
struct FluidElementOps;

namespace matrixpasses {

// Springs of the lattice's list that this process owns (they come first):
// the whole list without an initialised process domain.
int64_t ownSpringCount(const Lattice& lattice);
// Exception naming operation unless dt (s) is positive and finite.
void requireStep(double dt, const char* operation);
// The installed fluid operations; Exception naming operation when none are.
const FluidElementOps& fluidOps(const char* operation);
// Exception: operation needs the fluid network's what.
[[noreturn]] void missingFluidOperation(const char* operation, const char* what);
// Exception for a material index outside the lattice's table.
void checkMaterial(int32_t material, int64_t materialCount, const SpringML& spring);
// Node pass: every node outside a removed core (bit 31) gets sum 0 and
// counter 0; data points to a bool, true for the temperature sum
// (temperature_), false for the pressure sum (valueSum_).
void clearNodeSums(NodeArray::Iterator& first, NodeArray::Iterator& last, uint32_t worker, uint32_t workers,
                   void* data);

} // namespace matrixpasses
} // namespace morvellattice
