#pragma once
// The law of motion of the lattice nodes, the velocity reset and the
// calibration mode it drives. Owned by the lattice (its view holds the
// calibration record: core/LatticeStepViews.h) and handed the lattice and
// the model of every call; the steps in LawOfMotion.cpp, the calibration
// in Calibration.cpp.

#include "core/LatticeStepViews.h"

namespace morvellattice {

class Global;
class IGlobal;
class Lattice;

class LawOfMotion : public LawOfMotionView {
public:
    // Lattice::lawOfMotion: one mechanical step of every own node (ghosts
    // are the exchange's), on the worker pool: a node whose intact spring
    // count is at most the loose-node criterion (and not in a removed core)
    // becomes loose; nodes with state bit 31 or 42 are left alone; the
    // others get
    //   v += damped(F, v) dt / m,  m = massScale x nodeMass x sizeFactor,
    // damped(F, v) = F - 0.7 |F| sign(v) (F for v = 0), on every axis not
    // fixed by bits 16-18; u += v dt on all axes; then the force sums are
    // cleared and preloaded with gravity -g nodeMass sizeFactor^3 along z
    // (none in calibration mode) and, in calibration mode with a
    // confinement pressure, the side forces of bits 19-22. With spin the
    // angular velocity follows the moments the same way with
    // I = massScale nodeMass sizeFactor^2 0.1 res^2 (zero for loose nodes)
    // and the moment sums are cleared. In calibration mode the platen
    // force = 0.5 x sum of |Fz| over z-fixed nodes. dt = the lattice's
    // mechanical time step estimate. Exception for a node whose material
    // has no lattice record.
    void lawOfMotion(Lattice& lattice, Global& model);
    // Lattice::resetNodeVelocities: velocity := 0 on every node with
    // neither bit 16 nor bit 31.
    void resetNodeVelocities(Lattice& lattice) const;

    // Lattice::setupCalibration: replaces the calibration record and sets
    // up the laboratory test of the model's calibration settings: a
    // compression test (top platen, bottom fixed, sides free or confined)
    // or, with the description's "calibration bending test", a cantilever
    // clamped at its -x end and pushed down near its free end.
    void setupCalibration(Lattice& lattice, Global& model);
    void applyCalibrationVelocity(Lattice& lattice, const IGlobal* model, const DVect3& velocity) override;
};

} // namespace morvellattice
