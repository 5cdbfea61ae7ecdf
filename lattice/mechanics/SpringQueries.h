#pragma once
// Stress share, fluid-joint state and stimulated area of one spring, as the
// lattice's readers query them through its slots (SpringQueries.cpp). Owned
// by the lattice and reached through the view core/ISpringQueries.h; holds
// no state, each call is handed the lattice it reads.

#include "core/ISpringQueries.h"

namespace morvellattice {

class SpringQueries final : public ISpringQueries {
public:
    // Lattice::accumulateSpringStress: adds the spring's share of the stress
    // tensor sums (xx, yy, zz, xy, xz, yz) and of the volume sum; true.
    // Exception without a spring or a model, or for a null end node;
    // std::out_of_range for an end index beyond the node count.
    bool accumulateSpringStress(const ILattice& lattice, const Global* model, const ISpring* spring, int endSelection,
                                double* tensorSums, double* volumeSum, bool normalOnly) const override;
    // Lattice::hasActiveFluidJoint: false for a sub-lattice spring or one
    // without fluid joint, else whether the joint belongs to a cluster.
    // Exception without a spring.
    bool hasActiveFluidJoint(const ISpring* spring) const override;
    // Lattice::springStimulatedArea: the spring's stimulated area (m2,
    // mechanics/StimulatedArea.h) with D = the lattice's spring radius.
    double springStimulatedArea(const ILattice& lattice, const ISpring* spring) const override;
};

} // namespace morvellattice
