#pragma once
// What the matrix-flow and thermal sub-steps share: the own-spring bound of
// a split run, the argument checks and the node sums.
//
// Node sums without locks: the spring pass stores one value per spring
// (setValue, or skip when the spring adds nothing) and notes every spring's
// ends; sumAtNodes then gives every node outside a removed core (bit 31)
//   sum = sum over its springs with a value, in spring order, of
//         (value + zWeight z_node), counter = their number,
// as the pressure sum (valueSum_) or the temperature sum (temperature_);
// nodes in a removed core keep theirs. The sums do not depend on the thread
// count, and with one thread they are those of adding spring by spring.

#include "core/NodeArray.h"
#include "core/SpringList.h"
#include "mechanics/SpringIncidence.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace morvel {
class ThreadPool;
}

namespace morvellattice {

class ForcePass;
class SpringML;
struct LatticeMaterial;

namespace matrixpasses {

// End 1 or 2 of s, -1 for no spring.
int64_t endOf(const SpringML* s, int end);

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
    SpringIncidence* incidence = nullptr;
    double* values = nullptr; // per spring, for the node sums
    uint8_t* used = nullptr;

    // Binds the lattice's springs (its own), nodes and material table and
    // sizes the per-spring values and the spring incidence of its force
    // pass (buffers).
    void bind(SpringList& springList, NodeArray& nodeArray, const std::vector<LatticeMaterial>& table,
              ForcePass& buffers, double step);
    // Spring k of the node-sum pass: its ends noted, no value yet.
    void visit(int64_t k) {
        const SpringML* s = springs[k];
        incidence->noteEnds(k, endOf(s, 1), endOf(s, 2));
        used[k] = 0;
    }
    void setValue(int64_t k, double v) {
        values[k] = v;
        used[k] = 1;
    }
    // Own springs of the chunk [first, last): index range clipped at the ghosts.
    void ownRange(const SpringList::Iterator& first, const SpringList::Iterator& last, int64_t& from,
                  int64_t& to) const {
        from = first - begin;
        to = std::min<int64_t>(last - begin, ownSprings);
    }
};
// Storage modulus of a spring's matrix pore pressure (Pa per m3 of fluid
// taken in): M = s (kn1 + kn2) (B / 2) / (s d)^4, s the mean end size
// factor, kn the end materials' unit normal stiffnesses, halfMultiplier =
// B / 2, d the resolution.
inline double storageModulus(double sizeFactor, double kn1, double kn2, double halfMultiplier, double resolution) {
    const double sd = sizeFactor * resolution;
    return sizeFactor * (kn1 + kn2) * halfMultiplier / (sd * sd * sd * sd);
}
// Exception naming operation unless dt (s) is positive and finite.
void requireStep(double dt, const char* operation);
// Limit of the per-worker totals of the matrix boundary in- and outflow (the
// flow-rate class): fixed point in the deterministic modes, so that the
// totals do not depend on the workers' share, a limit of 0 standing for its
// default; 0 (compensated) in mode 0.
double boundaryFlowLimit();
// The node pass of the sums, after a spring pass that visited every spring.
void sumAtNodes(NodeArray& nodes, SpringPass& pass, double zWeight, bool temperature, morvel::ThreadPool* pool);

} // namespace matrixpasses
} // namespace morvellattice
