#pragma once
// Static equilibrium of the initial spring forces.
//
// The in-situ stress gives every contact the traction of the stress field
// on it (core/Spring.h, applyInitialStress). On a Voronoi cell the tractions
// of a uniform stress cancel, forces and moments, since the facet areas
// close the cell; a node of the plain lattice has no facets, and a node
// near the model's faces has lost the facets towards the nodes outside, so
// there the sums do not vanish (of the order of one spring force on the
// plain lattice). A model at rest would then move at its first step and
// break springs wherever the motion overshoots.
//
// balance() corrects the forces of the intact springs without joint, flat
// joint or spring model by the least change that cancels, at every degree
// of freedom the law of motion moves, the sum of spring forces and the
// node's weight (and, with spin, the moments about the node):
//   minimise sum_j dFn_j^2 / wn_j + |dFs_j|^2 / ws_j
//   subject to R(F + dF) = 0 on the free axes,
// dFn and dFs the parts of dF along and across the spring, wn_j = A_j / L_j
// (m) with A_j the contact area of the initial force (the facet, or
// p1 res s L / 3 without one) and ws_j = 5 wn_j: a shear change costs a
// fifth of a normal change, so that the normal forces, which decide a
// break, move least (intact springs do not fail in shear). With the
// multipliers x (a translation and, with spin, a rotation per node)
// dF_j = W_j d_j(x), d_j the motion of the contact point as in the contact
// law, and x solves K x = R(F), K the stiffness of the lattice with the
// contact stiffness W_j (SPD once the free nodes hang on held ones).
// Flexible conjugate gradients, preconditioned by each node's block of K
// (its 6 x 6 block over translations and rotations, restricted to the free
// axes, inverted once and kept in single precision; the scalar diagonal
// where it is singular), which
// couples a node's rotations to its translations, plus a coarse correction
// that takes out the lattice's long wavelengths: aggregates of the nodes in
// cells of four resolutions move as rigid bodies (three translations and
// three small rotations about their centres, on each node's free axes),
// their operator P^T K P assembled once as 6 x 6 blocks between
// neighbouring aggregates, and so on over cells three times as wide down to
// a level solved by its dense factor; each coarse level is solved by two
// iterations of its own flexible conjugate gradients with the same
// preconditioner. The corrected springs' terms are kept ordered by the
// node at their end 1, then by spring. For the solve each node gets its
// run of terms, its terms as end 1 then those as end 2, each with the
// other end, the arms (one where every term's arms are equal, as on the
// plain lattice), the weight and the inverse length; K x is one pass over
// the runs on the worker pool, each term's W d made at both its ends by
// the same operations (no term force is stored); the dot products are
// summed in node order, by whichever thread
// continues the chain of the terms already written while the pass runs,
// the restriction to the aggregates in fixed blocks of nodes while the
// residual is made, the coarse levels' sums in fixed blocks of aggregates
// and their rows from each aggregate's members in order: the result does
// not depend on the number of threads. The set-up runs on the pool too:
// the free axes node by node, the terms counted per node, placed and
// sorted, each node's list of terms sorted; a spring ending outside the
// nodes raises Lattice::nodeAt's range error, of the lowest such spring,
// before any force changes. The terms are
// collected only when there is a force to balance; measure() needs none.
// The full sample takes 100 iterations at 15 cm and 172 at 4.3 cm (10^6
// nodes; the node blocks alone took 204 and 661, growing as N^(1/3)), and
// the runs hold 80 bytes per corrected spring (128 with a facet's two
// arms) while the solve runs, the coarse levels some 90 bytes per node
// (their blocks in single precision once assembled, and the restriction's
// slots). The solve stops once every free axis is below 1e-10 of the mean
// spring force (moments: times the resolution), at a residual of 1e-12 of
// the first one (2-norm) or after maxIterations.
// A correction that leaves a larger imbalance than it found (a solve that
// diverged: a part of the model held by no spring) is taken back.
// The balanced plain lattice is softer than its tractions: the mean stress
// along a uniaxial stress reads about 6 % below them (Voronoi: 0.1 %).
//
// Free axes: a translation axis unless the node's velocity is fixed on it
// (state bits 16 to 18); with spin every rotation axis of a node with more
// intact springs than the loose node criterion. Nodes left in place by the
// law of motion (bits 31 and 42) have none. The weight -g m s^3 along z
// counts only when some node is held along z (a free body cannot carry
// it). Springs that are inactive or skipped apply no force and are left
// out; the other kinds keep their forces and count in the sums.

#include <cstdint>

namespace morvellattice {

class Global;
class Lattice;

class InitialForceBalance {
public:
    // Unbalanced forces and moments at the free degrees of freedom.
    struct Imbalance {
        double force = 0.0;        // N, the largest |sum of forces| over a node's free axes
        double moment = 0.0;       // N m, the largest over a node's free rotation axes
        int64_t node = -1;         // the node of the largest force, -1 when none
        double typicalForce = 0.0; // N, the mean |F| of the springs that apply a force
    };
    struct Outcome {
        Imbalance before, after;
        int64_t balancedSprings = 0; // springs whose force was corrected
        int64_t iterations = 0;
        bool converged = false;
        bool undone = false;     // the correction made the imbalance worse and was taken back
        int64_t coarseBytes = 0; // what the coarse levels held while the solve ran
    };
    // The solve's preconditioner: each node's block alone, or with the
    // coarse levels of rigid aggregates of nodes.
    enum class Preconditioner { nodeBlocks, coarseLevels };

    static constexpr int64_t maxIterations = 20000;

    // Corrects the initial forces of lattice (nothing without a free degree
    // of freedom or when every spring force is zero).
    static Outcome balance(Lattice& lattice, const Global& model,
                           Preconditioner preconditioner = Preconditioner::coarseLevels);
    // The imbalance as the first step would find it on a model at rest.
    static Imbalance measure(const Lattice& lattice, const Global& model);
};

} // namespace morvellattice
