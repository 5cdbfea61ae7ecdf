#pragma once
// What the matrix-flow and thermal sub-steps share: the own-spring bound of
// a split run, the argument checks and the node-sum reset pass.

#include "core/NodeArray.h"
#include "core/SpringList.h"

#include <algorithm>
#include <cstdint>

namespace morvellattice {

class Lattice;
class SpringML;
struct LatticeMaterial;

namespace matrixpasses {

// Springs of the lattice's list that this process owns (they come first):
// the whole list without an initialised process domain.
int64_t ownSpringCount(const Lattice& lattice);

// The lattice arrays a spring pass of the sub-steps reads, the own-spring
// bound and the sub-step length.
struct SpringPass {
    SpringList::Iterator begin;
    SpringML* const* springs = nullptr;
    Node* const* nodes = nullptr;
    const LatticeMaterial* materials = nullptr;
    int64_t materialCount = 0;
    int64_t ownSprings = 0; // springs at or past this index are ghosts
    double dt = 0.0;        // s

    // Binds the arrays of lattice (its own springs).
    void bind(Lattice& lattice, double step);
    // Own springs of the chunk [first, last): index range clipped at the ghosts.
    void ownRange(const SpringList::Iterator& first, const SpringList::Iterator& last, int64_t& from,
                  int64_t& to) const {
        from = first - begin;
        to = std::min<int64_t>(last - begin, ownSprings);
    }
};
// Exception naming operation unless dt (s) is positive and finite.
void requireStep(double dt, const char* operation);
// Exception for a material index outside the lattice's table.
void checkMaterial(int32_t material, int64_t materialCount, const SpringML& spring);
// Node pass: every node outside a removed core (bit 31) gets sum 0 and
// counter 0; data points to a bool, true for the temperature sum
// (temperature_), false for the pressure sum (valueSum_).
void clearNodeSums(NodeArray::Iterator& first, NodeArray::Iterator& last, uint32_t worker, uint32_t workers,
                   void* data);

} // namespace matrixpasses
} // namespace morvellattice
