#pragma once
// The law of motion of the lattice nodes, the velocity reset and the
// calibration mode it drives. Owned by the lattice (its view holds the
// calibration record: core/LatticeStepViews.h) and handed the lattice's
// nodes, its run settings (time step, spin, material table) and the model
// of every call; the steps in LawOfMotion.cpp, the calibration in
// Calibration.cpp.

#include "core/IMPIDomain.h"
#include "core/LatticeStepViews.h"

#include <cstdint>

namespace morvellattice {

class Global;
class IGlobal;
struct CalibrationState;
struct LatticeRunSettings;
class ModelData;
class NodeArray;

class LawOfMotion : public LawOfMotionView {
public:
    // The timer of the nodes' motion, wherever a pass moves them.
    static constexpr const char* motionTimer = "MOT time";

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
    // mechanical time step estimate of run. Exception for a node whose
    // material has no record in run's table. beside (when set) runs on the calling thread
    // at the pass's start, work that reads and writes no node.
    // timerStarted: the caller started the motion timer, which this stops.
    void lawOfMotion(NodeArray& nodes, const LatticeRunSettings& run, const Global& model,
                     void (*beside)(void*) = nullptr, void* besideData = nullptr, bool timerStarted = false);
    // The same for a split run whose copies take their owners' sums from
    // exchange (exchangeData): the own nodes move first, then exchange runs
    // (outside the motion timer) and the copies move after it. With sent,
    // the sums taken of the own nodes sent->from .. sent->to - 1 are left
    // there for the exchange (sent->taken set; nothing when the span is
    // not within the own nodes).
    void lawOfMotionCopiesAfter(NodeArray& nodes, const LatticeRunSettings& run, const Global& model,
                                void (*exchange)(void*), void* exchangeData,
                                morvelxd::IDomainInterComm::MotionSums* sent = nullptr);
    // Lattice::resetNodeVelocities: velocity := 0 on every node with
    // neither bit 16 nor bit 31.
    void resetNodeVelocities(NodeArray& nodes) const;

    // Lattice::setupCalibration: replaces the calibration record and sets
    // up the laboratory test of the model's calibration settings: a
    // compression test (top platen, bottom fixed, sides free or confined)
    // or, with the description's "calibration bending test", a cantilever
    // clamped at its -x end and pushed down near its free end. nodes: the
    // lattice's; description: its model description (may be null: no
    // bending test, area factor 1).
    void setupCalibration(NodeArray& nodes, const ModelData* description, Global& model);
    // After a restore in calibration mode: the platen of the setup again,
    // from the restored nodes' fixity (the state file holds no platen
    // list). Collective in a split run.
    void restoreCalibration(NodeArray& nodes, const ModelData* description, Global& model);
    void applyCalibrationVelocity(NodeArray& nodes, const IGlobal* model, const DVect3& velocity) override;

private:
    // Both motions; the caller started the motion timer, which this stops.
    void move(NodeArray& nodes, const LatticeRunSettings& run, const Global& model, void (*beside)(void*),
              void* besideData, void (*exchange)(void*), void* exchangeData,
              morvelxd::IDomainInterComm::MotionSums* sent);
};

} // namespace morvellattice
