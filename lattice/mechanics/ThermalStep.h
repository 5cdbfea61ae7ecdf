#pragma once
// Heat conduction through the rock: the thermal sub-step. Owned by the
// lattice, holding no state between calls, handed the lattice's springs,
// nodes, run settings (the material table), force-pass buffers and run
// control in every call (its time step, the initial temperatures and the
// fixed faces are HeatTransfer's).
//
// The rock carries a temperature T (temperature_, C) on every spring; a
// node only averages the intact springs around it: temperature_ /
// sumCount_ (a count of 0 taken as 1), summed, exchanged and applied as
// the matrix-flow sub-step does (MatrixFlow.h, MatrixPasses.h).

namespace morvellattice {

class ForcePass;
struct LatticeRunSettings;
class NodeArray;
class RunControl;
class SpringList;

class ThermalStep {
public:
    // Lattice::thermalStep: a sub-step of length dt (s): intact springs
    // sum T at their ends outside removed cores; then every spring (broken
    // or not)
    //   q = (T1 + T2 - 2 T) (lambda1 + lambda2) s^2 / L - H / dt
    //   dT = q dt / ((C1 + C2) s^3 / 2),  T += dT, thermalValue_ += dT
    // H the heat its fluid joint took from the rock since the last sub-step
    // (the rockHeat of its FJointThermal, taken, set to 0); no change for a
    // FIXED_TEMPERATURE spring, for one whose fluid joint governs its
    // temperature, and for ends without heat capacity. Exception for a
    // time step that is not positive and finite or a material without
    // lattice record. buffers: the lattice's force pass (the node sums'
    // incidence and spring values); run polled and its node sums exchanged.
    void thermalStep(SpringList& springs, NodeArray& nodes, const LatticeRunSettings& settings, ForcePass& buffers,
                     RunControl& run, double dt) const;
};

} // namespace morvellattice
