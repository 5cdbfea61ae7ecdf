#pragma once
// Matrix flow: the pore pressure of the springs diffusing through the node
// averages and its stable time step. Owned by the lattice, holding no
// state between calls, handed the lattice and the model of every call.
//
// The rock matrix carries a pore pressure p (relativeMatrixPressure_, Pa)
// on every spring; a node only averages the springs around it:
// valueSum_ / sumCount_ for p + rho g z (a count of 0 taken as 1). The
// sub-step resets the sums of the nodes outside removed cores (state bit
// 31), sums them in spring order (SpringIncidence), exchanges them between
// process domains (RunControl::exchangeNodeSums), then updates every own
// spring with both ends outside removed cores; interface events after each
// pass (a cancel is the caller's to see). Springs with coincident end
// nodes exchange nothing. Exception for a time step that is not positive
// and finite, a non-positive resolution or a material without lattice
// record.

namespace morvellattice {

class Global;
class Lattice;

class MatrixFlow {
public:
    struct Fluid {
        double density = 0.0;         // kg/m3
        double flowCoefficient = 0.0; // 1 / (12 viscosity) for a Newtonian fluid, 1/(Pa s)
    };
    // Lattice::matrixFlowStep: a sub-step of length dt (s), d the
    // resolution, B the stiffness multiplier, s the mean end size factor,
    // L = |x1 - x2|:
    //   q = 24 f N (h1 + h2 - 2 p - rho g (z1 + z2)) / L
    //   N = (s^2 / 2) (k1 + k2), or u.(K1 + K2).u (s^2 / 2) when an end
    //       material is anisotropic, u = (x1 - x2) / L
    //   p += dt q M,  M = s (kn1 + kn2) (B / 2) / (s d)^4
    // A fixed-pressure spring (FIXED_MATRIX_PRESSURE) keeps p and adds q to
    // the negative or positive boundary flow. Then a spring whose fluid
    // joint is open (aperture > 0) takes the joint's matrix leak-off volume
    // V: p += V M. The first form reads the fluid network's active fluid
    // (Exception without a fluid network); both store the boundary flows in
    // the lattice's statistics and hand them to the network when there is one.
    void matrixFlowStep(Lattice& lattice, Global& model, double dt) const;
    void matrixFlowStep(Lattice& lattice, Global& model, double dt, const Fluid& fluid) const;
    // Lattice::computeMatrixTimeStep: the lattice's matrix time step = min
    // over own springs outside removed cores of
    //   0.5 L (d^2 s^2)^2 / ((kn1 + kn2) s (B / 2) 12 f N), divided by 1.2
    // (1e20 / 1.2 when no spring gives a step). The first form takes f from
    // the fluid network (Exception without one).
    void computeMatrixTimeStep(Lattice& lattice, const Global& model) const;
    void computeMatrixTimeStep(Lattice& lattice, const Global& model, double flowCoefficient) const;
};

} // namespace morvellattice
