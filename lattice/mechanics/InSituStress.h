#pragma once
// The in-situ stress of a model description (or of one of its seams) as
// the SI stress field of the initial spring forces (Spring::StressField).
// This is where the description's stress units end: the lattice holds Pa
// and Pa/m only.
//
// A principal stress is (magnitude, dip direction a, dip angle p), angles
// in degrees, acting along n = (sin a cos p, cos a cos p, -sin p) (x east,
// y north, z up). With R the "override min. stress reference value" (same
// unit as the magnitudes):
//   S = sum_i (m_i - R) U n_i n_i^T   (Pa, at elevation 0)
//   G = sum_i g_i V n_i n_i^T         (Pa/m of elevation)
// U = 6894.757 (psi) in field units, else 1e6 (MPa); V = 0.00689475 x
// 3.280839895013123 x 1e6 (psi/ft) in field units, else 1e6 (MPa/m).
// Components are stored by name (xx, yy, zz, xy, yz, xz): Sigma1 of 10
// MPa at (0, 0) gives S_yy = 1e7 Pa and nothing else.
//
// Exception for a magnitude, angle, gradient or R that is not finite.

#include "core/Spring.h"

#include "gorsk/Vector.h"

namespace morvellattice {

class ModelData;

// From the model's "Sigma1" to "Sigma3" and their gradients.
Spring::StressField modelStressTensors(const ModelData& model);
// From a seam's sigma 1 to 3 and its three gradients (in the order of the
// sigmas), in the model's units.
Spring::StressField seamStressTensors(const ModelData& model, const DVect3& gradients, const DVect3& sigma1,
                                      const DVect3& sigma2, const DVect3& sigma3);

} // namespace morvellattice
